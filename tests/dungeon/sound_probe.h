// The sound effects a rule played, in order: every effect gets a stand-in file in a scratch
// folder (the headless kit only checks the signature), and the headless sound log is read back
// as effect numbers. Construct after the kit has started; the previous handles come back at the
// end.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/sound.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scratch_dir.h"

class SoundProbe {
 public:
  SoundProbe() {
    std::filesystem::create_directories("wav");
    saved_on_ = sound_on;
    sound_on = 1;
    for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) {
      saved_[n] = sound_effect_handles[n];
      const std::string path = "wav/se" + std::to_string(n) + ".wav";
      std::ofstream(path) << "RIFF";
      sound_effect_handles[n] = LoadSoundFile(path.c_str());
      effect_of_[sound_effect_handles[n]] = n;
    }
    mark_ = headless_sound_log().size();
  }
  ~SoundProbe() {
    for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) sound_effect_handles[n] = saved_[n];
    sound_on = saved_on_;
  }

  // The effects played since the last call.
  std::vector<int> played() {
    const std::vector<std::string>& log = headless_sound_log();
    std::vector<int> out;
    for (size_t i = mark_; i < log.size(); ++i) {
      if (log[i].rfind("play ", 0) != 0) continue;
      const auto found = effect_of_.find(std::stoi(log[i].substr(5)));
      if (found != effect_of_.end()) out.push_back(found->second);
    }
    mark_ = log.size();
    return out;
  }

 private:
  ScratchDir dir_;
  int saved_[SOUND_EFFECT_COUNT];
  uint8_t saved_on_;
  std::map<int, int> effect_of_;
  size_t mark_;
};
