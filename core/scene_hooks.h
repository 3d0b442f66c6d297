// Run-level steps the root takes between scenes, owned by the rules and replay modules.
#pragma once

void rules_apply();   // rewrites the version-dependent tables before a run starts
void replay_free();   // drops the replay record after the replay save screen
