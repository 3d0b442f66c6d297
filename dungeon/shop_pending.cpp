// Stand-in for the shop's watch over its goods until the floor shop is built: it says nothing
// and never raises the alarm.
#include "dungeon/shop.h"

void shop_watch() {}
