// Stand-ins until the rules and replay modules exist; each module that defines one of
// these functions deletes its line here.
#include "core/scene_hooks.h"

void replay_free() {}
