#pragma once
#include "core/clock.h"
  #  include "app/root.h"
