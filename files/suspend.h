// The mid-game save "nowdata.dat": resuming a suspended run restores the whole run.
#pragma once

void suspend_load();
// Writes the run in progress to "nowdata.dat".
void suspend_save();
// The two lines the title shows for its continue entry (each at least 256 bytes): 0 when the
// file could be read, 1 otherwise (both lines empty then).
int suspend_summary(char* line1, char* line2);
