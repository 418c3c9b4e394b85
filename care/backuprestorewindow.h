#pragma once
// The window of `backuprestore`: a thin view over BackupRestore.
#include <QWidget>

#include "care/backuprestore.h"

namespace care {

class BackupRestoreWindow : public QWidget {
  Q_OBJECT
 public:
  explicit BackupRestoreWindow(QWidget* parent = nullptr);

  // "終了 ECS" and Esc: the only ways to close the window.
  void UnloadMe();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Command1_Click();
  void Command2_Click();
  void placeOnActivation();

  BackupRestore model_;
  bool unloading_ = false;
};

}  // namespace care
