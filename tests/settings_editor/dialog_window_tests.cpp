// padwright's dialog window, opened for real under a virtual X server: every text a slot's field
// or the help line can show draws its full-width letters and digits a full em wide ("ボタン１０"
// must not read "ボタン10") and fits its control whole on the one line the control has room for.
// A program of its own, as it needs the toolkit and a display; CTest runs it under xvfb-run.
#include <wx/wx.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kit.h"
#include "settings_editor/dialog.h"
#include "settings_editor/editor.h"

namespace {

// Lets the toolkit lay out and draw what was just set.
void settle() {
  for (int i = 0; i < 10; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
}

struct Shown {
  int id;
  std::vector<std::string> texts;  // Shift-JIS, as the editor gives them
};

// What each control may show, taken from the editor's own names and texts: a field shows the
// name of a pad mask (none, or one of the twelve buttons) or of a key code (none, the further
// keys, the letters); the help line shows a setting radio's help or a slot's prompt.
std::vector<Shown> shown_texts() {
  std::vector<std::string> names;
  for (uint32_t mask = 0; mask <= 0x8000; mask = mask == 0 ? uint32_t{PAD_BUTTON_1} : mask << 1)
    names.push_back(pad_mask_name(mask));
  for (int code = 0; code < 256; ++code)
    if (const char* name = key_code_name(static_cast<uint8_t>(code))) names.push_back(name);
  std::vector<Shown> shown;
  for (const EditorSlot& slot : EDITOR_SLOTS) shown.push_back({slot.field_id, names});
  Shown help{ID_HELP_LINE, {}};
  for (const EditorRadioPair& pair : EDITOR_RADIO_PAIRS)
    for (const char* text : {pair.on_help, pair.off_help})
      if (text != nullptr) help.texts.push_back(text);
  for (const EditorSlot& slot : EDITOR_SLOTS) {
    help.texts.push_back(slot.pad_prompt);
    help.texts.push_back(slot.key_prompt);
  }
  shown.push_back(help);
  return shown;
}

// Each full-width form of text ("１", "Ｄ") is as wide as a kana ("あ") in the control's face; the
// proportional gothic gives "１" about half of it.
void expect_full_em(wxWindow* control, const wxString& text) {
  const wxFont font = control->GetFont();
  int kana = 0;
  control->GetTextExtent(from_sjis("あ"), &kana, nullptr, nullptr, nullptr, &font);
  for (wxUniChar c : text) {
    if (c < 0xFF01 || c > 0xFF5E) continue;
    int width = 0;
    control->GetTextExtent(wxString(c), &width, nullptr, nullptr, nullptr, &font);
    EXPECT_EQ(width, kana) << control->GetId() << " " << text.utf8_string();
  }
}

class DialogWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog = new SettingsDialog(&editor);
    dialog->Show();
    settle();
  }
  void TearDown() override { dialog->Destroy(); }
  SettingsEditor editor;
  SettingsDialog* dialog = nullptr;
};

// The fields' names, the help texts and prompts, and the "ＯＮ" and "ＯＦＦ" radios.
TEST_F(DialogWindow, FullWidthFormsTakeAFullEm) {
  for (const Shown& control : shown_texts()) {
    wxWindow* window = dialog->FindWindow(control.id);
    ASSERT_NE(window, nullptr) << control.id;
    for (const std::string& sjis : control.texts) expect_full_em(window, from_sjis(sjis.c_str()));
  }
  for (int pair = 1; pair < 4; ++pair) {  // frame-skip wait, anti-aliasing, 3D view
    for (int id : {EDITOR_RADIO_PAIRS[pair].on_id, EDITOR_RADIO_PAIRS[pair].off_id}) {
      wxWindow* radio = dialog->FindWindow(id);
      ASSERT_NE(radio, nullptr) << id;
      expect_full_em(radio, radio->GetLabel());
    }
  }
}

// Every text fits its control whole. A field is one line: the text and the toolkit's margins
// about it are no wider than the field. The help line would wrap a text too wide onto a second
// line its twelve dialog units have no room for; it must stay on one.
TEST_F(DialogWindow, EveryTextFitsItsControlOnOneLine) {
  for (const Shown& control : shown_texts()) {
    auto* text_control = wxDynamicCast(dialog->FindWindow(control.id), wxTextCtrl);
    ASSERT_NE(text_control, nullptr) << control.id;
    for (const std::string& sjis : control.texts) {
      const wxString text = from_sjis(sjis.c_str());
      text_control->ChangeValue(text);
      if (text_control->IsMultiLine()) {
        settle();
        // The last character stands on the first one's line.
        const wxPoint first = text_control->PositionToCoords(0);
        const wxPoint last = text_control->PositionToCoords(text_control->GetLastPosition() - 1);
        EXPECT_EQ(last.y, first.y) << text.utf8_string();
      } else {
        int width = 0;
        text_control->GetTextExtent(text, &width, nullptr);
        EXPECT_LE(text_control->GetSizeFromTextSize(width).x, text_control->GetSize().x)
            << control.id << " " << text.utf8_string();
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 2;
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
