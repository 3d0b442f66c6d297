// padwright: the settings editor that ships beside the game. One dialog sets four of the game's
// settings and the gamepad button and keyboard key of the command slots; "決定" writes
// "keymap.dat" and "system.dat", "キャンセル" ends without writing. The dialog's state and
// handlers live in SettingsEditor (editor.h) and its window in SettingsDialog (dialog.h); this
// file is the program around them: start-up, the gamepad through the kit, and a loop that polls
// the pending capture on every pass.
#include <wx/evtloop.h>
#include <wx/wx.h>

#include <cstdlib>
#include <cstring>

#include "platform/kit.h"
#include "settings_editor/dialog.h"
#include "settings_editor/editor.h"

namespace {

class PadwrightApp : public wxApp {
 public:
  bool OnInit() override;
  int OnRun() override;

 private:
  // Test hook: PADWRIGHT_SMOKE=ok or cancel presses that button once the dialog is up, after
  // saving a picture of it to PADWRIGHT_SNAPSHOT when that is set.
  void smoke_step();

  SettingsEditor* editor_ = nullptr;
  SettingsDialog* dialog_ = nullptr;
  bool started_ = false;
};

bool PadwrightApp::OnInit() {
  editor_ = new SettingsEditor();
  dialog_ = new SettingsDialog(editor_);
  SetTopWindow(dialog_);
  // The kit is only there for the gamepad: no window, no log file.
  SetLogFileEnabled(0);
  SetKitWindowVisible(0);
  SetHostWindow(dialog_->GetHandle());
  KitStartup();
  if (!editor_->load(KEYMAP_PATH, SYSTEM_PATH)) {
    wxMessageDialog box(dialog_, box_text(EDITOR_BAD_KEYMAP_TEXT),
                        from_sjis(EDITOR_BAD_KEYMAP_TITLE), wxOK);
    box.ShowModal();
    return true;  // OnRun ends at once with exit code 0
  }
  started_ = true;
  dialog_->sync();
  dialog_->Show();
  if (const char* smoke = std::getenv("PADWRIGHT_SMOKE"); smoke != nullptr && *smoke != 0)
    CallAfter([this] { smoke_step(); });
  return true;
}

int PadwrightApp::OnRun() {
  if (started_) {
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    while (!editor_->quit()) {
      bool capturing = editor_->pad_capture() || editor_->key_capture();
      editor_->poll(ReadPadState, dialog_->keys());
      if (capturing && !editor_->pad_capture() && !editor_->key_capture()) dialog_->sync();
      if (loop.Pending()) {
        // Outside a running GTK main loop Dispatch always reports an exit: its result means
        // nothing here. The dialog ends through quit alone.
        loop.Dispatch();
      } else {
        ProcessPendingEvents();
        loop.ProcessIdle();
        // Returns as soon as a message comes; the capture is polled again within 5 ms.
        loop.DispatchTimeout(5);
      }
    }
  }
  dialog_->Destroy();
  delete editor_;
  editor_ = nullptr;
  return 0;
}

void PadwrightApp::smoke_step() {
  // Let the window be mapped and painted first.
  for (int i = 0; i < 20; ++i) {
    wxYield();
    wxMilliSleep(10);
  }
  if (const char* path = std::getenv("PADWRIGHT_SNAPSHOT"); path != nullptr && *path != 0) {
    wxImage::AddHandler(new wxPNGHandler);
    wxRect rect = dialog_->GetScreenRect();
    wxBitmap picture(rect.width, rect.height);
    wxMemoryDC memory(picture);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    memory.SelectObject(wxNullBitmap);
    picture.SaveFile(path, wxBITMAP_TYPE_PNG);
  }
  bool ok = std::strcmp(std::getenv("PADWRIGHT_SMOKE"), "ok") == 0;
  wxCommandEvent press(wxEVT_BUTTON, ok ? ID_OK : ID_CANCEL);
  press.SetEventObject(dialog_->FindWindow(press.GetId()));
  dialog_->GetEventHandler()->ProcessEvent(press);
}

}  // namespace

wxIMPLEMENT_APP(PadwrightApp);
