#pragma once
// A sub-room above the model: its include of the model runs downward.
#include "dungeon/rules.h"
