// The mid-game save "nowdata.dat": resuming a suspended run restores the whole run.
#pragma once

void suspend_load();
