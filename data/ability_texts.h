// The texts of an ability with its value: the label (item pages, skill tree nodes, the database)
// and the help line, both from ability_table with the value printed as the row's conversion
// wants it (tenths for the ids ability_shown_in_tenths names).
#pragma once

// Each returns a static buffer that the next call of the same function overwrites.
const char* ability_label(int id, int value);
const char* ability_help(int id, int value);
