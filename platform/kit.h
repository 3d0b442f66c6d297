// The game kit: every platform operation the game calls, under the names the game uses.
// Two backends stand behind it (SDL2 with a window, and headless for tests and tools);
// both draw through the same software compositor into one 640 x 480 frame buffer, so the
// same pixels come out either way. Texts are Shift-JIS bytes throughout.
// Failure values follow the game's conventions: -1 (or 0 for "nothing"), never an exception.
#pragma once

#include <cstdint>
#include <cstdio>

// ---- lifecycle, window, frame -------------------------------------------------------------

enum { DRAW_TARGET_BACK = -2 };

// Window message hook: called for window messages; the game only reacts to creation (1).
using KitWindowHook = int (*)(void* window, unsigned message, uintptr_t wparam, intptr_t lparam);

int SetLogFileEnabled(int on);                 // 1: write "AppLog.txt" in the working directory
int SetWindowCaption(const char* text);
int SetWindowMessageHook(KitWindowHook hook);
int SetScreenMode(int width, int height, int bits, int refresh);
int ChangeWindowMode(int window);              // 1 window, 0 full screen; after start-up it
                                               // switches and discards every image and font
int SetWindowIconResource(int id);
int KitStartup();                              // 0 ok, -1 failure
int ShowMouseCursor(int on);
int SetDrawTarget(int target);
int ProcessMessage();                          // 0, or -1 once the window has been closed
int PresentFrame();                            // shows the frame, waiting for the vertical blank
int WaitVerticalBlank(int count);
int ClearDrawTarget();                         // back buffer becomes black
int SetKitWindowVisible(int visible);         // 0 before KitStartup: no window (gamepad only)
int SetHostWindow(void* window);               // the window hosting the kit (recorded only)
int KitShutdown();
int KitIsRunning();                            // 1 between KitStartup and KitShutdown

uint32_t GetMilliseconds(int unused);          // the kit's millisecond clock
uint32_t GetTickCountMs();                     // the system tick count in milliseconds
void SleepMs(uint32_t ms);                     // the headless backend never sleeps
// False while nothing is drawn (headless without drawing): frames that only draw may return.
// Read on every drawing call, so it is a flag kept current by the backend choice and the
// headless configuration rather than a call.
namespace kit_detail {
extern bool drawing;
}
inline bool kit_drawing_enabled() { return kit_detail::drawing; }
int64_t CalendarTimeSeconds();                 // time(); fixed in the headless backend
void kit_log(const char* format, ...);         // one line to "AppLog.txt" (and stderr)
// Opens a file for reading without ever waiting on it: a descriptor (reads block again, as usual)
// for a regular file or a symbolic link to one; -1 with errno ENOENT (or ENOTDIR) when there is
// none, and another errno for anything else that stands there (a FIFO, a folder, a device, a
// socket), which the caller takes as an unreadable file. A FIFO would otherwise hold the open,
// or the first read, until a writer came.
int kit_open_regular(const char* path);
// The same as a buffered stream ("rb"), or null.
std::FILE* kit_fopen_regular(const char* path);
[[noreturn]] void kit_exit(int code);          // ends the program with the given code

// ---- images --------------------------------------------------------------------------------
// Handles 0 and -1 are never valid: drawing them draws nothing.

int SetKeyColor(int r, int g, int b);          // transparent colour of later loads
// Handle or -1 (logged). With width and height the file must be a BMP or TGA that declares
// exactly that size; without them, a BMP, TGA or PNG that declares any size up to 64 M pixels.
// Any other file is refused before it is decoded: of other kinds the size is not read first.
int LoadImageFile(const char* path, int width = 0, int height = 0);
// A sheet of exactly columns x rows cells; fills handles (-1 each on failure); 0 or -1.
int LoadImageCells(const char* path, int total, int columns, int rows, int cell_w, int cell_h,
                   int* handles);
// Decoding ahead, for a loader about to load pictures in a known order (start-up, behind its
// progress screen): worker threads decode them meanwhile, each under the key colour it names.
// A LoadImageFile or LoadImageCells of the same file, size and key colour then takes its pixels
// once it has seen that the file is still the one decoded; any other load, or a file changed,
// missing or refused, loads exactly as it would without. Nothing is decoded ahead while nothing
// is drawn. kit_decode_ahead_end waits for the workers and drops what no load took; a new list
// ends the old one first.
struct KitPictureAhead {
  const char* path;
  int width, height;                           // as the load will name them (0 x 0: any size)
  uint32_t key_rgb;                            // 0x00RRGGBB
};
void kit_decode_ahead(const KitPictureAhead* pictures, int count);
void kit_decode_ahead_end();
int DeleteAllImages(int unused);
int DeriveImage(int x, int y, int w, int h, int source);  // a view of part of an image
int DeleteImage(int handle, int unused);
int GetImageSize(int handle, int* w, int* h);  // 0 or -1

// ---- drawing: every draw honours the clip area, blend mode and draw brightness ------------

enum { BLEND_NONE = 0, BLEND_ALPHA = 1, BLEND_ADD = 2, BLEND_SUBTRACT = 3 };

int DrawImage(int x, int y, int handle, int transparent);
int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent);
int DrawImageRotated(int cx, int cy, double scale, double angle, int handle, int transparent,
                     int flip);                // angle in radians, positive is clockwise
int DrawImageRotatedAround(int x, int y, int px, int py, double scale, double angle, int handle,
                           int transparent, int flip);
int DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle,
                  int transparent);            // corners receive TL, TR, BR, BL
int DrawChipMap(int x, int y, int w, int h, const int* map, int pitch, int cell,
                const int* chips, int transparent);  // map entries -1 draw nothing
int DrawRect(int x1, int y1, int x2, int y2, uint32_t colour, int fill);
int DrawLineSegment(int x1, int y1, int x2, int y2, uint32_t colour);
int DrawPixel(int x, int y, uint32_t colour);
int SetClipArea(int x1, int y1, int x2, int y2);  // exclusive right and bottom edges
int SetBlendMode(int mode, int param);
int SetDrawBrightness(int r, int g, int b);
uint32_t PackColor(int r, int g, int b);       // 0x00RRGGBB

// ---- fonts and text (Shift-JIS) -------------------------------------------------------------

enum { FONT_TYPE_NORMAL = 0, FONT_TYPE_ANTIALIASING = 1 };

int ResetFonts();
int CreateFontToHandle(const char* face, int size, int thickness, int type, int charset,
                       int edge_size, int italic);   // font handle or -1
int SetDefaultFontType(int type);
int SetDefaultFontName(const char* face, int charset);
int SetDefaultFontThickness(int thickness);
int SetDefaultFontSize(int size);
int DrawTextWithFont(int x, int y, const char* text, uint32_t colour, int font,
                     uint32_t edge_colour, int vertical);
int MeasureTextWidth(const char* text, int length, int font, int vertical);
// Blocking one-line entry drawn at (x, y) in the default font; at most max_bytes Shift-JIS
// bytes plus the terminator go into buffer. 1 confirmed, 2 cancelled, -1 error.
int InputTextLine(int x, int y, int max_bytes, char* buffer, int cancel_allowed);

// ---- sound ----------------------------------------------------------------------------------

enum { SOUND_LOAD_MEMORY = 0, SOUND_LOAD_STREAM = 1 };
enum { PLAY_BACKGROUND = 1, PLAY_LOOP = 3 };

int SetSoundLoadMode(int mode);
int LoadSoundFile(const char* path);           // WAV effect or Ogg music; handle or -1
int PlaySoundHandle(int handle, int play_type, int from_top);  // -1 is ignored
int StopSoundHandle(int handle);
int IsSoundPlaying(int handle);

// ---- input ----------------------------------------------------------------------------------

enum {
  PAD_DOWN = 0x1, PAD_LEFT = 0x2, PAD_RIGHT = 0x4, PAD_UP = 0x8,
  PAD_BUTTON_1 = 0x10, PAD_BUTTON_12 = 0x8000,
};
int ReadPadState(int pad);                     // bit mask; 0 without a pad
// The keyboard snapshot by Windows virtual-key code; a key is down when (byte & 0xF0) != 0.
int GetKeyboardSnapshot(uint8_t keys[256]);

// ---- message boxes --------------------------------------------------------------------------

enum { MESSAGE_BOX_OK = 0, MESSAGE_BOX_OK_CANCEL = 1 };
int ShowMessageBox(const char* text, const char* title, int buttons);  // 1 OK, 2 cancel
