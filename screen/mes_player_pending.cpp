// Stand-ins until the player record exists: turn 0 and no dash to stop. The module that
// builds the player record defines these functions and deletes this file.
#include "screen/mes_window.h"

int32_t mes_current_turn() { return 0; }
void mes_stop_dash() {}
