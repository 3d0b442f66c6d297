// The mid-game save "nowdata.dat": save-and-quit writes the whole run, its replay log included,
// and continuing from the title restores it once. The save is bound to the installation that
// wrote it (the last byte of "cg/thunder.bmp" and the tail of the working directory); every load
// attempt deletes the file and renews that byte, so a copy of the file never loads twice. The
// file is outside input: it is checked whole before any of it reaches the run.
#pragma once

#include "data/picture_ids.h"

constexpr int SUSPEND_LINE_BYTES = 256;
constexpr const char* SUSPEND_FILE = "nowdata.dat";
// The file the save binds itself to: the thunder picture's, whose last byte it renews.
constexpr const char* SUSPEND_BINDING_FILE = picture_files[picture_file_of(IMAGE_THUNDER)].file;

// Writes the run in progress to "nowdata.dat". The seed the resumed run starts from is drawn
// and recorded now; the load applies it. 0, or -1 when the file could not be written: the run,
// its log and the game generator are then as they were before the call.
int suspend_save();
// Restores the saved run into the dungeon run being created, deletes the file and renews the
// binding; a save that is missing, damaged or bound elsewhere ends the program with a message.
void suspend_load();
// The two lines the title shows for its continue entry (each SUSPEND_LINE_BYTES): 0 when the
// file could be read, 1 otherwise (both lines empty then).
int suspend_summary(char* line1, char* line2);
