// The SDL backend on SDL's dummy video and audio drivers: it starts, paces presents at
// 60 Hz of its own when there is no vsync, pumps messages, switches screen mode, plays
// sounds (damaged music tracks included), and reports no pad and unshown message boxes without
// failing; hosted in another program's window, it leaves that program's signals alone.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "kit_test_support.h"
#include "platform/backend.h"
#include "tools/assetgen/audio.h"

namespace {

// A WAV of 100 bytes of samples (or `bytes`, each `sample`) with the given format fields.
std::vector<uint8_t> effect_wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                                uint32_t bytes = 100, uint8_t sample = 128) {
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  put_u32(out, 36 + bytes);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
  put_u32(out, 16);
  put_u16(out, format);
  put_u16(out, channels);
  put_u32(out, rate);
  put_u32(out, rate * channels * bits / 8);
  put_u16(out, static_cast<uint16_t>(channels * bits / 8));
  put_u16(out, bits);
  for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
  put_u32(out, bytes);
  out.insert(out.end(), bytes, sample);
  return out;
}

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");  // message boxes must fail fast rather than wait for a click
    unsetenv("WAYLAND_DISPLAY");
    kit_select_backend(KitBackend::Sdl);
    SetWindowCaption("ZODOD Ver1.20");
    ASSERT_EQ(KitStartup(), 0);
    ShowMouseCursor(0);
  }
  void TearDown() override { KitShutdown(); }
};

TEST_F(SdlBackendTest, PresentsAreCappedAtSixtyPerSecond) {
  PresentFrame();
  uint32_t start = GetTickCountMs();
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(ProcessMessage(), 0);
    PresentFrame();
  }
  WaitVerticalBlank(3);
  uint32_t elapsed = GetTickCountMs() - start;
  EXPECT_GE(elapsed, 15u * 1000 / 60 * 15 / 16);  // 15 vertical blanks, a little timer slack
  EXPECT_LT(elapsed, 2000u);
}

TEST_F(SdlBackendTest, DrawsTheSameAsHeadless) {
  int font = CreateFontToHandle("", 24, 1, FONT_TYPE_ANTIALIASING, 1, -1, -1);
  ASSERT_GT(font, 0);
  SetBlendMode(BLEND_ADD, 200);
  DrawRect(0, 0, 100, 30, 0x204060, 1);
  DrawTextWithFont(2, 2, "途中A", 0xFFFFFF, font, 0, 0);
  PresentFrame();
  std::vector<uint32_t> sdl(kit_frame_buffer(), kit_frame_buffer() + 100 * SCREEN_WIDTH);
  KitShutdown();
  kit_select_backend(KitBackend::Headless);
  ASSERT_EQ(KitStartup(), 0);
  comp_clear();
  font = CreateFontToHandle("", 24, 1, FONT_TYPE_ANTIALIASING, 1, -1, -1);
  SetBlendMode(BLEND_ADD, 200);
  DrawRect(0, 0, 100, 30, 0x204060, 1);
  DrawTextWithFont(2, 2, "途中A", 0xFFFFFF, font, 0, 0);
  std::vector<uint32_t> headless(kit_frame_buffer(), kit_frame_buffer() + 100 * SCREEN_WIDTH);
  EXPECT_EQ(sdl, headless);
}

TEST_F(SdlBackendTest, ScreenModeSwitchKeepsRunning) {
  int image = make_image(1, 1, {1});
  EXPECT_EQ(ChangeWindowMode(0), 0);
  EXPECT_EQ(GetImageSize(image, nullptr, nullptr), -1);
  PresentFrame();
  EXPECT_EQ(ChangeWindowMode(1), 0);
  EXPECT_EQ(ProcessMessage(), 0);
}

TEST_F(SdlBackendTest, SoundsPlayLoopAndStop) {
  std::string dir = make_temp_dir();
  ASSERT_TRUE(write_wav(dir + "/s.wav"));
  int h = LoadSoundFile((dir + "/s.wav").c_str());
  ASSERT_GT(h, 0);
  EXPECT_EQ(PlaySoundHandle(h, PLAY_LOOP, 1), 0);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  EXPECT_EQ(PlaySoundHandle(h, PLAY_LOOP, 1), 0);  // restarts
  EXPECT_EQ(StopSoundHandle(h), 0);
  EXPECT_EQ(IsSoundPlaying(h), 0);
  EXPECT_EQ(LoadSoundFile((dir + "/none.wav").c_str()), -1);
  EXPECT_EQ(PlaySoundHandle(-1, PLAY_BACKGROUND, 1), -1);
}

// The audio device opens on a thread of its own once the first picture is up, and the game's
// first sounds are loaded soon after. A sound loaded and played then waits for the opening and
// is heard: an effect of five seconds of 8-bit samples at 192 (64 above the middle, 128) is
// still playing right after it starts and comes out of the game's mixer above silence; a sound
// loaded as if there were no device would be silent.
TEST_F(SdlBackendTest, ASoundRightAfterTheFirstPictureIsHeard) {
  const std::string dir = make_temp_dir();
  ASSERT_TRUE(write_file(dir + "/long.wav", effect_wav(1, 1, 8000, 8, 5 * 8000, 192)));
  PresentFrame();
  const int h = LoadSoundFile((dir + "/long.wav").c_str());
  ASSERT_GT(h, 0);
  EXPECT_EQ(PlaySoundHandle(h, PLAY_BACKGROUND, 1), 0);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  std::vector<int16_t> mixed(1024);
  sound_mix(reinterpret_cast<uint8_t*>(mixed.data()), static_cast<int>(mixed.size() * 2));
  EXPECT_GT(*std::max_element(mixed.begin(), mixed.end()), 0);
  EXPECT_EQ(StopSoundHandle(h), 0);
  EXPECT_EQ(IsSoundPlaying(h), 0);
}

TEST_F(SdlBackendTest, NoPadAndNoDisplayForBoxesAreHarmless) {
  EXPECT_EQ(ReadPadState(1), 0);
  uint8_t keys[256];
  GetKeyboardSnapshot(keys);
  for (int vk = 0; vk < 256; ++vk) EXPECT_EQ(keys[vk] & 0xF0, 0) << vk;
  EXPECT_EQ(ShowMessageBox("テスト", "警告", MESSAGE_BOX_OK), 1);
}

}  // namespace

// A looping track that opens but holds no samples (damaged, or cut to its headers): going back
// to its start never yields any, so the mixer must treat it as ended, say so once in the log,
// and let go of the music, instead of decoding it for ever while it holds the lock that every
// play and stop of music waits for.
TEST_F(SdlBackendTest, ALoopingTrackWithoutSamplesEndsInsteadOfHanging) {
  const std::string path = make_temp_dir() + "/empty.ogg";
  ASSERT_TRUE(write_file(path, encode_ogg({}, MUSIC_RATE, 7)));
  const int h = LoadSoundFile(path.c_str());
  ASSERT_GT(h, 0);
  testing::internal::CaptureStderr();
  ASSERT_EQ(PlaySoundHandle(h, PLAY_LOOP, 1), 0);
  std::atomic<bool> done = false;
  std::thread stopper([h, &done] {
    usleep(300000);  // the mixer's thread asks for music every few milliseconds
    StopSoundHandle(h);
    PlaySoundHandle(h, PLAY_LOOP, 1);
    usleep(300000);
    StopSoundHandle(h);
    done = true;
  });
  for (int waited = 0; waited < 10000 && !done; waited += 10) usleep(10000);
  if (!done) {
    ADD_FAILURE() << "playing or stopping music waited for ever";
    std::_Exit(1);  // the mixer's thread holds the lock: nothing else can end
  }
  stopper.join();
  const std::string log = testing::internal::GetCapturedStderr();
  size_t lines = 0;
  for (size_t at = log.find("no samples"); at != std::string::npos; at = log.find("no samples", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << log;
}

// Effects are loaded whole and converted to the device's format: the header is checked first.
// A WAV of 100 samples whose header claims 1 sample a second would become 4,410,000 frames at
// the device's 44,100 Hz (and a longer one gigabytes); a rate beyond 48,000, no channel or three,
// 24 bits, a compressed format or a file of another kind are none of the effects' WAVs either.
// Each is refused like a missing file; the same WAV at 22,050 Hz loads.
TEST_F(SdlBackendTest, AnEffectWithAFormatNoEffectHasIsRefusedBeforeDecoding) {
  const std::string dir = make_temp_dir();
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool loads;
  } cases[] = {
      {"22,050 Hz, 16 bits, mono", effect_wav(1, 1, 22050, 16), true},
      {"8,000 Hz, 8 bits, stereo", effect_wav(1, 2, 8000, 8), true},
      {"1 Hz", effect_wav(1, 1, 1, 16), false},
      {"96,000 Hz", effect_wav(1, 1, 96000, 16), false},
      {"no channel", effect_wav(1, 0, 22050, 16), false},
      {"three channels", effect_wav(1, 3, 22050, 16), false},
      {"24 bits", effect_wav(1, 1, 22050, 24), false},
      {"ADPCM", effect_wav(2, 1, 22050, 4), false},
      {"not a WAV", {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'I', 'F', 'F'}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/effect.wav";
    ASSERT_TRUE(write_file(path, c.bytes));
    const int h = LoadSoundFile(path.c_str());
    if (c.loads)
      EXPECT_GT(h, 0);
    else
      EXPECT_EQ(h, -1);
  }
}

// SDL's WAV reader sets aside the whole length a data chunk declares before it reads the file,
// and keeps what it could read. An effect of 100 bytes of samples whose data chunk claims about
// 4 GB (a few damaged bytes) loads as the samples it holds without the 4 GB being asked for:
// with the address space held to what the program has and 1 GB more, it still loads. (Not
// under AddressSanitizer, whose own mappings need more room than that.)
TEST_F(SdlBackendTest, AnEffectWhoseDataClaimsMoreThanItsFileLoadsWhatItHolds) {
  std::vector<uint8_t> bytes = effect_wav(1, 1, 22050, 16);
  for (int i = 0; i < 4; ++i) bytes[40 + i] = 0xFF;
  const std::string path = make_temp_dir() + "/effect.wav";
  ASSERT_TRUE(write_file(path, bytes));
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_GT(LoadSoundFile(path.c_str()), 0);
#else
  long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  ASSERT_GT(pages, 0);
  rlimit before = {};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
  rlimit held = before;
  held.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{1} << 30);
  if (before.rlim_max != RLIM_INFINITY && held.rlim_cur > before.rlim_max) held.rlim_cur = before.rlim_max;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &held), 0);
  const int handle = LoadSoundFile(path.c_str());
  ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
  EXPECT_GT(handle, 0);
#endif
}

namespace {

// The pages of an Ogg file, each as its bytes, cut where each header's lacing table says.
std::vector<std::vector<uint8_t>> ogg_pages(const std::vector<uint8_t>& file) {
  std::vector<std::vector<uint8_t>> pages;
  for (size_t at = 0; at + 27 <= file.size();) {
    size_t length = 27 + file[at + 26];
    for (size_t i = 0; i < file[at + 26]; ++i) length += file[at + 27 + i];
    pages.emplace_back(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + length));
    at += length;
  }
  return pages;
}

// A square wave of n samples.
std::vector<float> tone_samples(int n) {
  std::vector<float> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = (i / 25) % 2 ? 0.3f : -0.3f;
  return s;
}

std::vector<uint8_t> joined(const std::vector<std::vector<uint8_t>>& pages) {
  std::vector<uint8_t> out;
  for (const auto& p : pages) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

// A track reaches the decoder only as one whole stream of well-formed pages. libogg drops a page
// whose checksum fails, but takes whole pages that are repeated, missing or of another stream,
// and some of those run its stream layer outside its buffers (a page that continues a packet
// after a gap made it move a negative length). Every such track is refused when it is loaded,
// with one line in the log, and the game goes on without it; the whole track loads and plays.
TEST_F(SdlBackendTest, ADamagedTrackIsRefusedWhenItIsLoaded) {
  const std::vector<uint8_t> track = encode_ogg(tone_samples(30000), MUSIC_RATE, 2);
  const auto pages = ogg_pages(track);
  ASSERT_GE(pages.size(), 4u);
  ASSERT_EQ(joined(pages), track);
  const auto other = ogg_pages(encode_ogg(tone_samples(30000), MUSIC_RATE, 5));
  auto without = [&](size_t k) {
    auto p = pages;
    p.erase(p.begin() + static_cast<long>(k));
    return joined(p);
  };
  // The bytes are joined here rather than a page put into a copy of the list: g++ 12 warns
  // falsely about the list's insert in an optimised build.
  auto with_page = [&](size_t k, const std::vector<uint8_t>& page) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i <= pages.size(); ++i) {
      if (i == k) bytes.insert(bytes.end(), page.begin(), page.end());
      if (i < pages.size()) bytes.insert(bytes.end(), pages[i].begin(), pages[i].end());
    }
    return bytes;
  };
  auto flipped = [&](size_t at) {
    auto t = track;
    t[at] ^= 0x40;
    return t;
  };
  const size_t second = pages[0].size(), third = second + pages[1].size();
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } damaged[] = {
      {"a byte of the third page's body changed", flipped(third + 27 + pages[2][26] + 5)},
      {"the third page's capture pattern broken", flipped(third)},
      {"a lacing value of the third page changed", flipped(third + 27)},
      {"the second page's start mark set", flipped(second + 5)},
      {"the third page missing", without(2)},
      {"the third page twice", with_page(2, pages[2])},
      {"a page of another stream in third place", with_page(2, other[2])},
      {"the last page missing", without(pages.size() - 1)},
      {"cut inside its last page", std::vector<uint8_t>(track.begin(), track.end() - 10)},
      {"ten bytes after the last page", [&] {
         auto t = track;
         t.insert(t.end(), 10, 0);
         return t;
       }()},
  };
  const std::string path = make_temp_dir() + "/track.ogg";
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(write_file(path, c.bytes));
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSoundFile(path.c_str()), -1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("track.ogg is damaged"), std::string::npos) << log;
  }
  ASSERT_TRUE(write_file(path, track));
  const int h = LoadSoundFile(path.c_str());
  ASSERT_GT(h, 0);
  ASSERT_EQ(PlaySoundHandle(h, PLAY_BACKGROUND, 1), 0);
  uint8_t out[4096];
  bool heard = false;
  for (int i = 0; i < 20; ++i) {
    sound_mix(out, sizeof out);
    heard = heard || std::any_of(out, out + sizeof out, [](uint8_t b) { return b != 0; });
  }
  EXPECT_TRUE(heard);
}

// With a device open a sound is read whole: a FIFO would hold the load for ever and a link to
// /dev/zero would be read without end. Each is refused like a missing file, at once.
TEST_F(SdlBackendTest, ASoundThatIsNoFileIsRefused) {
  const std::string dir = make_temp_dir();
  ASSERT_EQ(mkfifo((dir + "/fifo.ogg").c_str(), 0666), 0);
  ASSERT_EQ(mkdir((dir + "/folder.wav").c_str(), 0777), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir + "/zero.wav").c_str()), 0);
  ASSERT_TRUE(write_wav(dir + "/s.wav"));
  ASSERT_EQ(symlink((dir + "/s.wav").c_str(), (dir + "/link.wav").c_str()), 0);
  for (const char* name : {"/fifo.ogg", "/folder.wav", "/zero.wav"})
    EXPECT_EQ(LoadSoundFile((dir + name).c_str()), -1) << name;
  EXPECT_GT(LoadSoundFile((dir + "/link.wav").c_str()), 0);
}

// The settings editor hosts the kit for its gamepad alone. SIGTERM and SIGINT must end it as they
// end any program (the files it writes are only ever renamed into place whole), not become a quit
// event of the kit that the editor never reads. Each signal goes to a child that started the kit
// hosted and then only waits; it must die of that signal within a second.
TEST(SdlBackendHosted, SignalsEndTheHost) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      signal(sig, SIG_DFL);  // as a program started from a desktop or a terminal has it
      kit_select_backend(KitBackend::Sdl);
      SetLogFileEnabled(0);
      SetKitWindowVisible(0);
      if (KitStartup() != 0) _exit(3);
      if (write(ready[1], "k", 1) != 1) _exit(4);
      for (;;) pause();
    }
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1) << "the kit did not start";
    close(ready[0]);
    kill(child, sig);
    int status = 0;
    for (int waited_ms = 0; waitpid(child, &status, WNOHANG) == 0; waited_ms += 10) {
      if (waited_ms > 1000) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the signal did not end the program";
        break;
      }
      usleep(10000);
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
  }
}
