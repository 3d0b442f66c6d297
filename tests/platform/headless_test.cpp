// The headless backend: virtual clock, scripted input, recorded boxes, entries, sound
// operations and shut-down, images loaded from files, screen-mode changes and screenshots.
#include <cstring>

#include "kit_test_support.h"

namespace {

// Drives the kit's public calls on the headless backend and checks what comes back or what the
// backend recorded. The fixture's set-up restores the default configuration, resets the backend
// and starts the kit, so a test that needs other settings configures them again in its body.
// PresentFrame is what moves a test on: the frame count behind it feeds the input script and
// decides when the window closes, and each call also advances the virtual clock. Failures are
// checked through return values, mostly -1.
class HeadlessTest : public KitTest {};

TEST_F(HeadlessTest, VirtualClockAdvancesPerVerticalBlank) {
  HeadlessConfig config;
  config.ms_per_vblank = 17;
  config.calendar_time = 1234567;
  headless_configure(config);
  // The tests compare differences from this reading, so the clock may start at any value. It is
  // taken after configuring, so every step counted from it is 17 ms.
  uint32_t start = GetMilliseconds(0);
  PresentFrame();
  EXPECT_EQ(GetTickCountMs() - start, 17u);
  WaitVerticalBlank(2);
  SleepMs(500);  // nothing sleeps and the clock stays
  // One presented frame and two waited blanks make three steps: 3 x 17 = 51.
  EXPECT_EQ(GetMilliseconds(0) - start, 51u);
  EXPECT_EQ(CalendarTimeSeconds(), 1234567);
  // Waiting for a blank moves the clock but presents nothing, so only PresentFrame is counted.
  EXPECT_EQ(headless_frame_count(), 1u);
}

TEST_F(HeadlessTest, InputComesFromTheScriptByFrame) {
  headless_set_input([](uint64_t frame, HeadlessInput& in) {
    if (frame == 1) in.keys[0x43] = 0x80;
    // Frame 0 gives 0 and frame 1 gives PAD_BUTTON_1, so the reads before and after the one
    // PresentFrame must differ.
    in.pad = static_cast<int>(frame) * PAD_BUTTON_1;
  });
  uint8_t keys[256];
  GetKeyboardSnapshot(keys);
  EXPECT_EQ(keys[0x43], 0);
  EXPECT_EQ(ReadPadState(1), 0);
  PresentFrame();
  GetKeyboardSnapshot(keys);
  EXPECT_EQ(keys[0x43], 0x80);
  EXPECT_EQ(ReadPadState(1), PAD_BUTTON_1);
  EXPECT_EQ(ReadPadState(2), 0);  // only pad 1 exists
}

TEST_F(HeadlessTest, WindowClosesAfterTheConfiguredFrames) {
  HeadlessConfig config;
  config.close_after_frames = 2;
  headless_configure(config);
  EXPECT_EQ(ProcessMessage(), 0);
  PresentFrame();
  EXPECT_EQ(ProcessMessage(), 0);
  PresentFrame();
  EXPECT_EQ(ProcessMessage(), -1);
}

TEST_F(HeadlessTest, MessageBoxesAndShutdownAreRecorded) {
  EXPECT_EQ(ShowMessageBox("セーブデータが異常です。終了します。", "エラー", MESSAGE_BOX_OK), 1);
  ASSERT_EQ(headless_message_boxes().size(), 1u);
  // The record puts the caption first, then the text, which is the reverse of the argument order.
  EXPECT_EQ(headless_message_boxes()[0], std::string("エラー|セーブデータが異常です。終了します。"));
  EXPECT_EQ(KitIsRunning(), 1);
  KitShutdown();
  KitShutdown();  // a second call finds nothing running
  EXPECT_EQ(headless_shutdown_count(), 1);
  EXPECT_EQ(KitIsRunning(), 0);
  EXPECT_EQ(ProcessMessage(), -1);
}

TEST_F(HeadlessTest, ExitGoesThroughTheHook) {
  int seen = -1;
  // The hook throws so that control leaves kit_exit and comes back to the test instead of ending
  // the process.
  kit_set_exit_hook([&](int code) {
    seen = code;
    throw code;
  });
  EXPECT_THROW(kit_exit(3), int);
  EXPECT_EQ(seen, 3);
  // The hook holds a reference to the local seen, so it must be removed before this function
  // returns.
  kit_set_exit_hook(nullptr);
}

TEST_F(HeadlessTest, TextEntriesComeFromTheQueue) {
  struct EntryCase {
    const char* queued;
    int queued_result;
    int max_bytes, cancel_allowed;
    int expected_result;
    const char* expected_text;
  };
  // The limit counts two bytes a kana: アイ takes 4 of the 5, and ウ would make 6.
  const EntryCase cases[] = {
      {"12345", 1, 5, 1, 1, "12345"},
      {"123456", 1, 5, 1, 1, "12345"},              // cut to the limit
      {"アイウ", 1, 5, 1, 1, "アイ"},               // never half a character
      {"剣", 2, 16, 1, 2, "old"},                   // cancelled: buffer untouched
      {"剣", 2, 16, 0, 1, "剣"},                    // cancelling not allowed
      {"x", -1, 16, 1, -1, ""},                    // an entry error empties the buffer
  };
  // All entries are queued before the first is read, so the loop below also checks that they come
  // out in the order they went in.
  for (const EntryCase& c : cases) headless_queue_text_entry(c.queued, c.queued_result);
  for (const EntryCase& c : cases) {
    // Refilled for each case, so that an untouched buffer can be told from one that was emptied.
    char buffer[32] = "old";
    EXPECT_EQ(InputTextLine(60, 108, c.max_bytes, buffer, c.cancel_allowed), c.expected_result) << c.queued;
    EXPECT_STREQ(buffer, c.expected_text) << c.queued;
  }
  char buffer[8] = "old";
  EXPECT_EQ(InputTextLine(0, 0, 5, buffer, 1), 2);  // nothing queued: cancelled
  EXPECT_EQ(InputTextLine(0, 0, 5, buffer, 0), 1);  // or confirmed empty
  EXPECT_STREQ(buffer, "");
}

TEST_F(HeadlessTest, SoundOperationsAreLogged) {
  std::string dir = make_temp_dir();
  std::string wav = dir + "/select.wav";
  ASSERT_TRUE(write_wav(wav));
  int h = LoadSoundFile(wav.c_str());
  EXPECT_GT(h, 0);
  EXPECT_EQ(LoadSoundFile((dir + "/missing.wav").c_str()), -1);
  PlaySoundHandle(h, PLAY_LOOP, 1);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  StopSoundHandle(h);
  EXPECT_EQ(IsSoundPlaying(h), 0);
  PlaySoundHandle(h, PLAY_BACKGROUND, 1);
  EXPECT_EQ(PlaySoundHandle(-1, PLAY_BACKGROUND, 1), -1);  // ignored
  std::string hs = std::to_string(h);
  // The log keeps call order and includes the failed load, but the play on handle -1 leaves no
  // line. PLAY_BACKGROUND is logged as "once".
  const std::vector<std::string> expected = {
      "load " + wav + " -> " + hs, "load " + dir + "/missing.wav -> -1", "play " + hs + " loop",
      "stop " + hs, "play " + hs + " once"};
  EXPECT_EQ(headless_sound_log(), expected);
}

TEST_F(HeadlessTest, ImagesLoadAndCutIntoCells) {
  std::string dir = make_temp_dir();
  // A 3 x 2 grid of 2 x 1 cells, each filled with its index + 1.
  std::vector<uint32_t> sheet(6 * 2);
  // For example x = 3, y = 1 gives 3 + 1 + 1 = 5, so that pixel is 0x555555 and belongs to the
  // cell at index 4.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) sheet[static_cast<size_t>(y * 6 + x)] = static_cast<uint32_t>(y * 3 + x / 2 + 1) * 0x111111;
  // The BMP writer stores rows bottom-up and the TGA writer top-down. A loader that mixed them up
  // would give cell 0 the colour of cell 3.
  ASSERT_TRUE(write_bmp(dir + "/sheet.bmp", 6, 2, sheet));
  ASSERT_TRUE(write_tga(dir + "/sheet.tga", 6, 2, sheet));
  for (const char* name : {"/sheet.bmp", "/sheet.tga"}) {
    // The 7s are markers: the sixth must survive, since only five cells are requested.
    int handles[6] = {7, 7, 7, 7, 7, 7};
    ASSERT_EQ(LoadImageCells((dir + name).c_str(), 5, 3, 2, 2, 1, handles), 0) << name;
    EXPECT_EQ(handles[5], 7) << name;  // only the cells asked for
    for (int i = 0; i < 5; ++i) {
      int w = 0, h = 0;
      ASSERT_EQ(GetImageSize(handles[i], &w, &h), 0);
      // Checks both sides at once: width 2 and height 1 give 21.
      EXPECT_EQ(w * 10 + h, 21);
      // Clears the previous cell, so a draw that did nothing could not pass on old pixels.
      comp_clear();
      DrawImage(0, 0, handles[i], 0);
      EXPECT_EQ(pixel_at(1, 0), static_cast<uint32_t>(i + 1) * 0x111111) << name << " cell " << i;
    }
  }
  // The key colour in force at load time is the one the image keeps.
  SetKeyColor(0x11, 0x11, 0x11);
  int whole = LoadImageFile((dir + "/sheet.bmp").c_str());
  // The key changes back before drawing, so the draw below can only match 0x111111 through the key
  // stored with the image.
  SetKeyColor(0, 0, 0);
  fill_screen(0xABCDEF);
  DrawImage(0, 0, whole, 1);
  // Pixel (0, 0) has the key colour and lets the background through; (2, 0) lies in the next cell
  // and is drawn.
  EXPECT_EQ(pixel_at(0, 0), 0xABCDEFu);
  EXPECT_EQ(pixel_at(2, 0), 0x222222u);
}

TEST_F(HeadlessTest, MissingImagesGiveMinusOne) {
  int handles[3] = {5, 5, 5};
  EXPECT_EQ(LoadImageCells("/nonexistent/enemy.bmp", 3, 3, 1, 8, 8, handles), -1);
  // A failed load overwrites every requested handle, so none keeps its earlier 5.
  for (int h : handles) EXPECT_EQ(h, -1);
  EXPECT_EQ(LoadImageFile("/nonexistent/loading.bmp"), -1);
}

TEST_F(HeadlessTest, ScreenModeChangeDiscardsImagesAndFontsButKeepsSounds) {
  std::string dir = make_temp_dir();
  ASSERT_TRUE(write_wav(dir + "/s.wav"));
  int sound = LoadSoundFile((dir + "/s.wav").c_str());
  int image = make_image(1, 1, {1});
  int font = CreateFontToHandle("", 16, 6, FONT_TYPE_NORMAL, 1, -1, -1);
  // Without a valid font here, the -1 expected after the mode change would prove nothing.
  ASSERT_GT(font, 0);
  ChangeWindowMode(0);
  EXPECT_EQ(GetImageSize(image, nullptr, nullptr), -1);
  EXPECT_EQ(MeasureTextWidth("A", 1, font, 0), -1);
  EXPECT_EQ(PlaySoundHandle(sound, PLAY_BACKGROUND, 1), 0);
}

TEST_F(HeadlessTest, DrawingCanBeSwitchedOff) {
  HeadlessConfig config;
  config.draw = false;
  headless_configure(config);
  int image = make_image(1, 1, {0xFFFFFF});
  DrawImage(0, 0, image, 0);
  DrawRect(0, 0, 10, 10, 0xFFFFFF, 1);
  DrawTextWithFont(0, 0, "A", 0xFFFFFF, CreateFontToHandle("", 24, 1, 0, 1, -1, -1), 0, 0);
  // Row 5 crosses the rectangle, which would have filled x 0 to 9; the frame buffer must still be
  // as set-up cleared it.
  for (int x = 0; x < 12; ++x) EXPECT_EQ(pixel_at(x, 5), 0u);
}

TEST_F(HeadlessTest, ScreenshotIsA640By480Png) {
  std::string path = make_temp_dir() + "/shot.png";
  fill_screen(0x102030);
  ASSERT_EQ(kit_save_screenshot(path.c_str()), 0);
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // Enough for the signature and the start of the IHDR chunk, whose width is at byte 16 and height
  // at byte 20.
  uint8_t head[24];
  ASSERT_EQ(std::fread(head, 1, 24, f), 24u);
  std::fclose(f);
  EXPECT_EQ(std::memcmp(head, "\x89PNG", 4), 0);
  // PNG stores its numbers big-endian: 640 is the bytes 0, 0, 2, 0x80, or 512 + 128.
  auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
  EXPECT_EQ(be32(16), 640);
  EXPECT_EQ(be32(20), 480);
  EXPECT_EQ(kit_save_screenshot("/nonexistent/dir/shot.png"), -1);
}

}  // namespace
