#include "core/clock.h"

#include "platform/kit.h"
#include "data/table.h"
#include "helper.h"
#include <vector>
