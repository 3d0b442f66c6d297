#pragma once
#include "dungeon/rules.h"
