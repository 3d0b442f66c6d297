// The replay module's step that the root takes between scenes (the rules step is in
// files/rules.h).
#pragma once

void replay_free();   // drops the replay record after the replay save screen
