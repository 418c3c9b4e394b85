#pragma once
// The window of `backuprestore`: a thin view over BackupRestore, built from
// its control table and run by the screen frame (single-instance and version
// checks, the help key, the refused close box, no return to the menu).
#include <QObject>

#include <memory>

#include "care/backuprestore.h"
#include "platform/forms.h"

class QFileDialog;

namespace common {
class Frame;
}

namespace care {

class BackupRestoreWindow : public QObject {
  Q_OBJECT
 public:
  // The file dialogs of the two buttons; an empty one is the desktop's dialog.
  struct Dialogs {
    BackupRestore::PathChooser save;
    BackupRestore::PathChooser open;
  };

  explicit BackupRestoreWindow(Dialogs dialogs = {});
  ~BackupRestoreWindow() override;

  static platform::forms::FormSpec spec();
  platform::forms::Form& form() { return *form_; }
  common::Frame& frame() { return *frame_; }

  // The load: the start checks and the help settings. False when the program
  // has ended.
  bool load();
  // Centred across the screen; placed at every activation, not resizable.
  void show();

  void Command1_Click();
  void Command2_Click();
  // "終了 ECS" and Esc: unloads the window, which ends the program.
  void UnloadMe();

 private:
  BackupRestore::PathChooser saveDialog();
  BackupRestore::PathChooser openDialog();

  std::unique_ptr<platform::forms::Form> form_;
  common::Frame* frame_ = nullptr;  // owned by the form
  Dialogs dialogs_;
  BackupRestore model_;
};

// Opens `dialog` on the folder of `initialPath` with its file name proposed.
// A folder that does not exist (no desktop folder) gives the home folder, so
// the chosen path never depends on the working folder.
void presetFileDialog(QFileDialog& dialog, const QString& initialPath);

// The program `backuprestore`.
int backupRestoreMain(int argc, char** argv);

}  // namespace care
