// padwright's dialog window: the controls laid out in dialog units, each text in a face and size
// that show its full-width letters and digits a full em wide and the text whole, the keyboard
// snapshot the key capture reads, and handlers that forward every click to the SettingsEditor
// (editor.h) and copy its state back into the controls.
#pragma once

#include <wx/wx.h>

#include <cstdint>
#include <cstring>

#include "settings_editor/editor.h"

constexpr const char* KEYMAP_PATH = "keymap.dat";
constexpr const char* SYSTEM_PATH = "system.dat";

// A Shift-JIS text of the editor as the toolkit's string.
wxString from_sjis(const char* text);
// A message box's text, in lines broken between its clauses rather than wherever the box's
// width runs out (which may fall inside a word).
wxString box_text(const char* text);

// The keyboard snapshot of the dialog: a byte per virtual-key code, 0x80 while the key is down,
// following the key messages the loop has dispatched. Navigation keys are taken here so the
// toolkit never acts on them.
class KeySnapshot : public wxEventFilter {
 public:
  explicit KeySnapshot(wxWindow* dialog) : dialog_(dialog) { clear(); }
  void clear() { std::memset(keys_, 0, sizeof keys_); }
  const uint8_t* keys() const { return keys_; }
  int FilterEvent(wxEvent& event) override;

 private:
  wxWindow* dialog_;
  uint8_t keys_[256];
};

class SettingsDialog : public wxDialog {
 public:
  explicit SettingsDialog(SettingsEditor* editor);
  // Copies the editor's state into the radios, the fields and the help line.
  void sync();
  void clear_keys() { snapshot_.clear(); }
  const uint8_t* keys() const { return snapshot_.keys(); }
  ~SettingsDialog() override { wxEvtHandler::RemoveFilter(&snapshot_); }

 private:
  void click(int id);
  void OnSetAttack(wxCommandEvent&) { click(ID_SET_ATTACK); }
  void OnSetDash(wxCommandEvent&) { click(ID_SET_DASH); }
  void OnSetTurn(wxCommandEvent&) { click(ID_SET_TURN); }
  void OnSetDiagonal(wxCommandEvent&) { click(ID_SET_DIAGONAL); }
  void OnSetRest(wxCommandEvent&) { click(ID_SET_REST); }
  void OnSetMenu(wxCommandEvent&) { click(ID_SET_MENU); }
  void OnSetMap(wxCommandEvent&) { click(ID_SET_MAP); }
  void OnSetSkill1(wxCommandEvent&) { click(ID_SET_SKILL_1); }
  void OnSetSkill2(wxCommandEvent&) { click(ID_SET_SKILL_2); }
  void OnDefault(wxCommandEvent&) { click(ID_DEFAULT); }
  void OnDeviceChanged(wxCommandEvent& event) { click(event.GetId()); }
  void OnFullScreen(wxCommandEvent&) { click(ID_FULL_SCREEN); }
  void OnWindowMode(wxCommandEvent&) { click(ID_WINDOW_MODE); }
  void OnTextAntialiasOn(wxCommandEvent&) { click(ID_TEXT_AA_ON); }
  void OnTextAntialiasOff(wxCommandEvent&) { click(ID_TEXT_AA_OFF); }
  void OnFrameSkipWaitOn(wxCommandEvent&) { click(ID_FRAME_SKIP_WAIT_ON); }
  void OnFrameSkipWaitOff(wxCommandEvent&) { click(ID_FRAME_SKIP_WAIT_OFF); }
  void OnDungeon3dOn(wxCommandEvent&) { click(ID_DUNGEON_3D_ON); }
  void OnDungeon3dOff(wxCommandEvent&) { click(ID_DUNGEON_3D_OFF); }
  void OnOK(wxCommandEvent&);
  void OnCancel(wxCommandEvent&);
  void OnClose(wxCloseEvent&);
  void OnActivate(wxActivateEvent& event);

  SettingsEditor* editor_;
  KeySnapshot snapshot_;

  wxDECLARE_EVENT_TABLE();
};
