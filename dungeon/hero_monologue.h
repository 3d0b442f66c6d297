// The hero's monologue: the lines a player with the hero job (first or second) says at given
// moments of the run, by situation number. Most draw from the game generator to pick a line or
// to decide whether to speak at all, so a call is part of the run's order of draws.
#pragma once

// `situation` names the moment; `text` is the item kind's name of situation 7, ignored otherwise.
void hero_monologue(int situation, const char* text = nullptr);
