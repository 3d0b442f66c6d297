// What the rules said, for tests and tools: every line given to mes_add since the last
// mes_log_clear, each followed by "?" as the message window's turn log keeps them, whether or
// not a window shows them. mes_add itself lives with the message window.
#pragma once

#include <string>

#include "screen/mes_window.h"

const std::string& mes_log_text();
void mes_log_clear();
