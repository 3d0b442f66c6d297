// The random-input bot of zorva-headless. Each frame in which a reader runs it presses what a
// player can press (directions tapped and held, dash, rest, attack, turn, diagonal, map, skill
// keys, menus), playing as a careful player would: it heads for the stairs, fights what it must,
// rests, uses its bag, skills, arrows and the shop, and now and then anything else. It draws from
// a generator of its own and never from the game's; it never saves and quits.
#pragma once

#include <cstdint>
#include <memory>

struct HeadlessInput;
struct Task;

// The reader that takes input this frame: a running key reader (readers of paused menus are
// paused with them). Null when none runs.
Task* running_reader(Task* task);

class PlayerBot {
 public:
  // A guided bot (for the guided soak) heads for the stairs more firmly, pushing through foes
  // once it has spent long on a floor (and past its own side: allies traded places with, dolls
  // struck down), walks to the dragons of a last floor, keeps a hero's torch, and tries the
  // carried items and its skills more often, making no more than a couple of dolls a floor.
  explicit PlayerBot(uint64_t seed, bool guided = false);
  ~PlayerBot();
  // This frame's buttons and keys.
  void frame(HeadlessInput& in);
  // Nothing held and no menu visit under way, as after the program was started again.
  void release();
  // A number in 0..n-1 from the bot's own generator.
  int below(int n);

 private:
  struct Play;
  std::unique_ptr<Play> play_;
};
