// The mid-game save "nowdata.dat": resuming a suspended run restores the whole run.
#pragma once

void suspend_load();
// Writes the run in progress to "nowdata.dat".
void suspend_save();
