// The turn's message log as the rules write it: `mes_add` appends one line (and sets the player's
// dash-stop flag). This is the log without its window: it keeps the lines of the current turn
// so that tests and tools can read what a rule said.
#pragma once

#include <string>

void mes_add(const char* text);
// The lines added since the last clear, each followed by "?" as the window's log keeps them.
const std::string& mes_log_text();
void mes_log_clear();
