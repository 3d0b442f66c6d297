// Stand-in until the replay module exists; it defines replay_free and deletes this file.
#include "core/scene_hooks.h"

void replay_free() {}
