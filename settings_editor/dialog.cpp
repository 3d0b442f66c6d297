#include "settings_editor/dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/sjis.h"

wxString from_sjis(const char* text) { return wxString::FromUTF8(sjis_to_utf8(text)); }

constexpr int BOX_COLUMNS = 60;
wxString box_text(const char* text) {
  wxString out;
  for (const std::string& line : editor_box_lines(text, BOX_COLUMNS)) {
    if (!out.empty()) out += "\n";
    out += from_sjis(line.c_str());
  }
  return out;
}

namespace {

// The dialog's proportional gothic draws the full-width letters, digits and signs ("ＯＮ", "３Ｄ",
// "１", U+FF01..U+FF5E) as narrow as half-width ones, so "ＯＮ" would read "ON". They are set in
// the fixed-pitch gothic of the same family, which gives each a full em, as the texts are written:
// in a label, each run of them; in the slots' fields and the help line, the whole text, at the
// largest size at which every text the control may show fits it on one line.
constexpr const char* FULL_WIDTH_FACE = "IPAGothic";
bool full_width_form(wxUniChar c) { return c >= 0xFF01 && c <= 0xFF5E; }
bool has_full_width_form(const wxString& text) {
  for (wxUniChar c : text)
    if (full_width_form(c)) return true;
  return false;
}
bool all_full_width_forms(const wxString& text) {
  for (wxUniChar c : text)
    if (!full_width_form(c)) return false;
  return !text.empty();
}
wxFont full_width_font(const wxFont& like) {
  wxFont font = like;
  font.SetFaceName(FULL_WIDTH_FACE);
  return font.IsOk() ? font : like;
}
// The fixed-pitch face at the largest size, from the control's own down a point at a time (the
// toolkit draws a control's text at whole points, whatever fraction it is given), at which each
// of the texts fits the control's width beside the toolkit's own margins. A multi-line
// text view keeps a margin of its own inside its frame that the toolkit's estimate leaves out
// (some ten pixels here); a full em of the dialog's font on either side covers it, so that
// the text is never wrapped onto a line the control is too low to show.
wxFont fitted_full_width_font(wxTextCtrl* control, const std::vector<wxString>& texts) {
  wxFont font = full_width_font(control->GetFont());
  int room = control->GetSize().x;
  if (control->IsMultiLine()) room -= 2 * control->GetParent()->GetCharHeight();
  for (int points = font.GetPointSize(); points > 5; --points) {
    font.SetPointSize(points);
    bool fits = true;
    for (const wxString& text : texts) {
      int width = 0;
      control->GetTextExtent(text, &width, nullptr, nullptr, nullptr, &font);
      fits = fits && control->GetSizeFromTextSize(width).x <= room;
    }
    if (fits) break;
  }
  return font;
}

// Every name a slot's field may show: the gamepad's (no button, buttons 1 to 12) and the
// keyboard's (no key, the further keys and the letters).
std::vector<wxString> field_texts() {
  std::vector<wxString> texts;
  for (int n = -1; n < 12; ++n)
    texts.push_back(from_sjis(pad_mask_name(n < 0 ? 0 : static_cast<uint32_t>(PAD_BUTTON_1) << n)));
  for (int code = 0; code < 256; ++code)
    if (const char* name = key_code_name(static_cast<uint8_t>(code))) texts.push_back(from_sjis(name));
  return texts;
}

// Every text the help line may show: the setting radios' help and the slots' prompts.
std::vector<wxString> help_texts() {
  std::vector<wxString> texts;
  for (const EditorRadioPair& pair : EDITOR_RADIO_PAIRS)
    for (const char* help : {pair.on_help, pair.off_help})
      if (help != nullptr) texts.push_back(from_sjis(help));
  for (const EditorSlot& slot : EDITOR_SLOTS)
    for (const char* prompt : {slot.pad_prompt, slot.key_prompt}) texts.push_back(from_sjis(prompt));
  return texts;
}

// A slot's read-only field. The theme's side padding leaves too little of forty dialog units
// for a name of five full-width characters ("ボタン１０") at the dialog's size: it is narrowed to
// a few pixels, so the names keep the size of the texts around them.
class NameField : public wxTextCtrl {
 public:
  NameField(wxWindow* parent, int id, const wxPoint& at, const wxSize& size)
      : wxTextCtrl(parent, id, "", at, size, wxTE_READONLY | wxTE_CENTRE) {
#ifdef __WXGTK3__
    GTKApplyCssStyle("entry { padding-left: 2px; padding-right: 2px; }");
#endif
  }
};

// The text as markup, each run of full-width forms in the fixed-pitch face.
wxString full_width_markup(const wxString& text) {
  wxString out;
  bool in_run = false;
  for (wxUniChar c : text) {
    if (full_width_form(c) != in_run) {
      in_run = !in_run;
      out += in_run ? wxString::Format("<span face=\"%s\">", FULL_WIDTH_FACE) : wxString("</span>");
    }
    if (c == '&') out += "&amp;&amp;";  // a literal "&", not a mnemonic
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  if (in_run) out += "</span>";
  return out;
}

// Windows virtual-key code of a key event's key, 0 for keys without one we track. Keypad keys
// give the keypad codes whatever the NumLock state, as in the game's own keyboard snapshot.
uint8_t vk_from_wx(int key) {
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<uint8_t>(key);
  if (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9) return static_cast<uint8_t>(0x60 + key - WXK_NUMPAD0);
  if (key >= WXK_F1 && key <= WXK_F24) return static_cast<uint8_t>(0x70 + key - WXK_F1);
  switch (key) {
    case WXK_BACK: return 0x08;
    case WXK_TAB: case WXK_NUMPAD_TAB: return 0x09;
    case WXK_RETURN: case WXK_NUMPAD_ENTER: return 0x0D;
    case WXK_SHIFT: return 0x10;
    case WXK_CONTROL: return 0x11;
    case WXK_ALT: return 0x12;
    case WXK_ESCAPE: return 0x1B;
    case WXK_SPACE: case WXK_NUMPAD_SPACE: return 0x20;
    case WXK_PAGEUP: return 0x21;
    case WXK_PAGEDOWN: return 0x22;
    case WXK_END: return 0x23;
    case WXK_HOME: return 0x24;
    case WXK_LEFT: return 0x25;
    case WXK_UP: return 0x26;
    case WXK_RIGHT: return 0x27;
    case WXK_DOWN: return 0x28;
    case WXK_INSERT: return 0x2D;
    case WXK_DELETE: return 0x2E;
    case WXK_MENU: case WXK_WINDOWS_MENU: return 0x5D;
    case WXK_NUMPAD_INSERT: return 0x60;
    case WXK_NUMPAD_END: return 0x61;
    case WXK_NUMPAD_DOWN: return 0x62;
    case WXK_NUMPAD_PAGEDOWN: return 0x63;
    case WXK_NUMPAD_LEFT: return 0x64;
    case WXK_NUMPAD_BEGIN: return 0x65;
    case WXK_NUMPAD_RIGHT: return 0x66;
    case WXK_NUMPAD_HOME: return 0x67;
    case WXK_NUMPAD_UP: return 0x68;
    case WXK_NUMPAD_PAGEUP: return 0x69;
    case WXK_NUMPAD_MULTIPLY: return 0x6A;
    case WXK_NUMPAD_ADD: return 0x6B;
    case WXK_NUMPAD_SUBTRACT: return 0x6D;
    case WXK_NUMPAD_DECIMAL: case WXK_NUMPAD_DELETE: return 0x6E;
    case WXK_NUMPAD_DIVIDE: return 0x6F;
    default: return 0;
  }
}

// Keys the toolkit would use to move the focus, press the default button, close the dialog or
// move a radio selection. The dialog has none of that: they only count as keys.
bool is_navigation_key(int key) {
  switch (key) {
    case WXK_TAB: case WXK_NUMPAD_TAB: case WXK_RETURN: case WXK_NUMPAD_ENTER: case WXK_ESCAPE:
    case WXK_LEFT: case WXK_RIGHT: case WXK_UP: case WXK_DOWN:
    case WXK_NUMPAD_LEFT: case WXK_NUMPAD_RIGHT: case WXK_NUMPAD_UP: case WXK_NUMPAD_DOWN:
      return true;
    default:
      return false;
  }
}

// Where the controls go, in dialog units.
enum ControlKind { GROUP, RADIO, RADIO_GROUP_START, BUTTON, DEFAULT_BUTTON, FIELD, HELP_LINE };
struct ControlRow {
  int id;
  ControlKind kind;
  const char* text;
  int x, y, w, h;
};
const ControlRow CONTROLS[] = {
    {wxID_ANY, GROUP, "システム設定", 5, 5, 260, 170},
    {wxID_ANY, GROUP, "スクリーンモード", 15, 20, 240, 25},
    {ID_FULL_SCREEN, RADIO_GROUP_START, "フルスクリーン", 60, 30, 65, 10},
    {ID_WINDOW_MODE, RADIO, "ウインドウ", 155, 30, 65, 10},
    {wxID_ANY, GROUP, "描画スキップ時のウエイト", 15, 60, 240, 25},
    {ID_FRAME_SKIP_WAIT_ON, RADIO_GROUP_START, "ＯＮ", 60, 70, 65, 10},
    {ID_FRAME_SKIP_WAIT_OFF, RADIO, "ＯＦＦ", 155, 70, 65, 10},
    {wxID_ANY, GROUP, "テキストのアンチエイリアス", 15, 100, 240, 25},
    {ID_TEXT_AA_ON, RADIO_GROUP_START, "ＯＮ", 60, 110, 65, 10},
    {ID_TEXT_AA_OFF, RADIO, "ＯＦＦ", 155, 110, 65, 10},
    {wxID_ANY, GROUP, "ダンジョンの３Ｄ表示", 15, 140, 240, 25},
    {ID_DUNGEON_3D_ON, RADIO_GROUP_START, "ＯＮ", 60, 150, 65, 10},
    {ID_DUNGEON_3D_OFF, RADIO, "ＯＦＦ", 155, 150, 65, 10},
    {wxID_ANY, GROUP, "キー設定", 5, 180, 260, 195},
    {ID_SET_SKILL_1, BUTTON, "スキルショートカット１", 10, 195, 70, 15},
    {ID_FIELD_SKILL_1, FIELD, "", 80, 195, 40, 15},
    {ID_SET_SKILL_2, BUTTON, "スキルショートカット２", 145, 195, 70, 15},
    {ID_FIELD_SKILL_2, FIELD, "", 215, 195, 40, 15},
    {ID_SET_MAP, BUTTON, "マップ表示", 10, 220, 70, 15},
    {ID_FIELD_MAP, FIELD, "", 80, 220, 40, 15},
    {ID_SET_REST, BUTTON, "休憩", 10, 246, 70, 15},
    {ID_FIELD_REST, FIELD, "", 80, 246, 40, 15},
    {ID_SET_DIAGONAL, BUTTON, "斜め移動", 145, 246, 70, 15},
    {ID_FIELD_DIAGONAL, FIELD, "", 215, 246, 40, 15},
    {ID_SET_MENU, BUTTON, "メニュー", 81, 276, 70, 15},
    {ID_FIELD_MENU, FIELD, "", 150, 276, 40, 15},
    {ID_SET_TURN, BUTTON, "方向転換", 25, 302, 70, 15},
    {ID_FIELD_TURN, FIELD, "", 95, 302, 40, 15},
    {ID_SET_ATTACK, BUTTON, "攻撃/決定", 135, 302, 70, 15},
    {ID_FIELD_ATTACK, FIELD, "", 205, 302, 40, 15},
    {ID_SET_DASH, BUTTON, "ダッシュ/キャンセル", 81, 326, 70, 15},
    {ID_FIELD_DASH, FIELD, "", 150, 326, 40, 15},
    {ID_GAMEPAD, RADIO_GROUP_START, "ゲームパッド", 75, 350, 60, 15},
    {ID_KEYBOARD, RADIO, "キーボード", 150, 350, 45, 15},
    {ID_HELP_LINE, HELP_LINE, "", 5, 385, 260, 12},
    {ID_DEFAULT, BUTTON, "デフォルト", 90, 405, 50, 14},
    {ID_CANCEL, BUTTON, "キャンセル", 150, 405, 50, 14},
    {ID_OK, DEFAULT_BUTTON, "決定", 210, 405, 50, 14},
};


}  // namespace

int KeySnapshot::FilterEvent(wxEvent& event) {
  wxEventType type = event.GetEventType();
  if (type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP &&
      type != wxEVT_CHAR)
    return Event_Skip;
  // Keys typed into a message box are the message box's.
  wxWindow* window = wxDynamicCast(event.GetEventObject(), wxWindow);
  if (window == nullptr || wxGetTopLevelParent(window) != dialog_) return Event_Skip;
  int key = static_cast<wxKeyEvent&>(event).GetKeyCode();
  uint8_t vk = vk_from_wx(key);
  if (vk != 0 && (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN)) keys_[vk] = 0x80;
  if (vk != 0 && type == wxEVT_KEY_UP) keys_[vk] = 0;
  return is_navigation_key(key) ? Event_Processed : Event_Skip;
}

// clang-format off
wxBEGIN_EVENT_TABLE(SettingsDialog, wxDialog)
  EVT_BUTTON(ID_SET_ATTACK, SettingsDialog::OnSetAttack)
  EVT_BUTTON(ID_SET_DASH, SettingsDialog::OnSetDash)
  EVT_BUTTON(ID_SET_TURN, SettingsDialog::OnSetTurn)
  EVT_BUTTON(ID_SET_DIAGONAL, SettingsDialog::OnSetDiagonal)
  EVT_BUTTON(ID_SET_REST, SettingsDialog::OnSetRest)
  EVT_BUTTON(ID_SET_MENU, SettingsDialog::OnSetMenu)
  EVT_BUTTON(ID_DEFAULT, SettingsDialog::OnDefault)
  EVT_RADIOBUTTON(ID_GAMEPAD, SettingsDialog::OnDeviceChanged)
  EVT_RADIOBUTTON(ID_KEYBOARD, SettingsDialog::OnDeviceChanged)
  EVT_BUTTON(ID_SET_MAP, SettingsDialog::OnSetMap)
  EVT_RADIOBUTTON(ID_FULL_SCREEN, SettingsDialog::OnFullScreen)
  EVT_RADIOBUTTON(ID_WINDOW_MODE, SettingsDialog::OnWindowMode)
  EVT_RADIOBUTTON(ID_TEXT_AA_ON, SettingsDialog::OnTextAntialiasOn)
  EVT_RADIOBUTTON(ID_TEXT_AA_OFF, SettingsDialog::OnTextAntialiasOff)
  EVT_RADIOBUTTON(ID_FRAME_SKIP_WAIT_ON, SettingsDialog::OnFrameSkipWaitOn)
  EVT_RADIOBUTTON(ID_FRAME_SKIP_WAIT_OFF, SettingsDialog::OnFrameSkipWaitOff)
  EVT_RADIOBUTTON(ID_DUNGEON_3D_ON, SettingsDialog::OnDungeon3dOn)
  EVT_RADIOBUTTON(ID_DUNGEON_3D_OFF, SettingsDialog::OnDungeon3dOff)
  EVT_BUTTON(ID_SET_SKILL_1, SettingsDialog::OnSetSkill1)
  EVT_BUTTON(ID_SET_SKILL_2, SettingsDialog::OnSetSkill2)
  EVT_BUTTON(ID_OK, SettingsDialog::OnOK)
  EVT_BUTTON(ID_CANCEL, SettingsDialog::OnCancel)
  EVT_CLOSE(SettingsDialog::OnClose)
  EVT_ACTIVATE(SettingsDialog::OnActivate)
wxEND_EVENT_TABLE()
// clang-format on

SettingsDialog::SettingsDialog(SettingsEditor* editor)
    : wxDialog(nullptr, wxID_ANY, from_sjis(EDITOR_CAPTION), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      editor_(editor),
      snapshot_(this) {
  SetEscapeId(wxID_NONE);
  // The dialog's font sets the size of a dialog unit; a proportional gothic stands in for the
  // one the layout was drawn with.
  wxFont font(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "IPAPGothic");
  if (font.IsOk()) SetFont(font);
  SetClientSize(ConvertDialogToPixels(wxSize(271, 430)));
  const std::vector<wxString> names = field_texts();
  for (const ControlRow& c : CONTROLS) {
    wxPoint at = ConvertDialogToPixels(wxPoint(c.x, c.y));
    wxSize size = ConvertDialogToPixels(wxSize(c.w, c.h));
    wxString text = from_sjis(c.text);
    switch (c.kind) {
      case GROUP:
        if (has_full_width_form(text)) {
          auto* label = new wxStaticText(this, wxID_ANY, "");
          label->SetLabelMarkup(full_width_markup(text));
          new wxStaticBox(this, c.id, label, at, size);
        } else {
          new wxStaticBox(this, c.id, text, at, size);
        }
        break;
      case RADIO_GROUP_START:
      case RADIO: {
        // The toolkit draws a radio's mark and label no smaller than its own best size; a
        // smaller box (ten dialog units is less than the mark's height) makes it complain on
        // every layout. The box grows to that size about the same centre line.
        auto* radio = new wxRadioButton(this, c.id, text, wxDefaultPosition, wxDefaultSize,
                                        c.kind == RADIO_GROUP_START ? wxRB_GROUP : 0);
        if (all_full_width_forms(text)) radio->SetFont(full_width_font(GetFont()));
        wxSize best = radio->GetBestSize();
        if (best.y > size.y) {
          at.y -= (best.y - size.y) / 2;
          size.y = best.y;
        }
        size.x = std::max(size.x, best.x);
        radio->SetSize(wxRect(at, size));
        break;
      }
      case BUTTON:
      case DEFAULT_BUTTON: {
        auto* button = new wxButton(this, c.id, text, at, size);
        if (has_full_width_form(text)) button->SetLabelMarkup(full_width_markup(text));
        if (c.kind == DEFAULT_BUTTON) button->SetDefault();
        break;
      }
      case FIELD: {
        auto* field = new NameField(this, c.id, at, size);
        field->SetFont(fitted_full_width_font(field, names));
        break;
      }
      case HELP_LINE: {
        auto* help = new wxTextCtrl(this, c.id, text, at, size,
                                    wxTE_READONLY | wxTE_CENTRE | wxTE_MULTILINE | wxTE_NO_VSCROLL);
        help->SetFont(fitted_full_width_font(help, help_texts()));
        break;
      }
    }
  }
  wxEvtHandler::AddFilter(&snapshot_);
}

void SettingsDialog::sync() {
  for (const EditorRadioPair& pair : EDITOR_RADIO_PAIRS) {
    int selected = editor_->radio_selected(pair.on_id) ? pair.on_id : pair.off_id;
    if (auto* radio = wxDynamicCast(FindWindow(selected), wxRadioButton))
      if (!radio->GetValue()) radio->SetValue(true);
  }
  auto set_text = [this](int id, const std::string& sjis) {
    auto* field = wxDynamicCast(FindWindow(id), wxTextCtrl);
    wxString text = from_sjis(sjis.c_str());
    if (field != nullptr && field->GetValue() != text) field->ChangeValue(text);
  };
  for (int slot = 0; slot < EDITOR_SHOWN_SLOTS; ++slot)
    set_text(EDITOR_SLOTS[slot].field_id, editor_->field_text(slot));
  set_text(ID_HELP_LINE, editor_->help_line());
}

void SettingsDialog::click(int id) {
  if (editor_->click(id)) {
    sync();
    wxMessageDialog box(this, box_text(EDITOR_AA_WARNING_TEXT), from_sjis(EDITOR_AA_WARNING_TITLE),
                        wxOK | wxCANCEL | wxICON_WARNING);
    editor_->answer_aa_warning(box.ShowModal() == wxID_OK);
  }
  sync();
}

void SettingsDialog::OnOK(wxCommandEvent&) {
  editor_->confirm(KEYMAP_PATH, SYSTEM_PATH);
  Hide();
}

void SettingsDialog::OnCancel(wxCommandEvent&) {
  editor_->cancel();
  Hide();
}

void SettingsDialog::OnClose(wxCloseEvent&) {
  editor_->cancel();
  Hide();
}

void SettingsDialog::OnActivate(wxActivateEvent& event) {
  // Keys released while another window had the focus must not stay down.
  if (!event.GetActive()) snapshot_.clear();
  event.Skip();
}

