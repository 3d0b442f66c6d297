#include "files/rules.h"

int32_t rules_version = 3;
