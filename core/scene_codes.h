// The codes a scene that ends sends to the root task, which switches to the next scene.
#pragma once

// Any other code is ignored by the root.
enum {
  SCENE_NEW_RUN = 95,          // '_' title -> dungeon run (new run or replay playback)
  SCENE_SCORE = 96,            // '`' dungeon run over -> score screen
  SCENE_CONTINUE = 97,         // 'a' title -> dungeon run from the mid-game save
  SCENE_TITLE_AFTER_RUN = 100, // 'd' replay save done -> title
  SCENE_RANKING = 101,         // 'e' score screen -> top-10 entry
  SCENE_REPLAY_SAVE = 102,     // 'f' top-10 entry -> replay save
};
