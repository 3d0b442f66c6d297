#pragma once
#include "platform/kit.h"
