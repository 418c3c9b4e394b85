#pragma once
// The login window `Login` ("ﾛｸﾞｵﾝ"): user name and masked password, OK
// (Enter) and ｷｬﾝｾﾙ (Esc). A wrong password keeps it open with the typed
// text selected; the right one starts the menu; cancelling or closing it
// ends the launcher.
#include <QObject>

#include <memory>

#include "platform/forms.h"
#include "shell/launcher.h"

class QLineEdit;

namespace shell {

class LoginWindow : public QObject {
  Q_OBJECT
 public:
  explicit LoginWindow(Launcher& launcher);
  ~LoginWindow() override;

  platform::forms::Form& form() { return *form_; }
  void show();
  // How the launcher ended; None while the window waits.
  LauncherEnd ended() const { return ended_; }

 signals:
  void finished(shell::LauncherEnd how);

 private:
  void onActivated();
  void onOk();
  void finish(LauncherEnd how);

  Launcher& launcher_;
  std::unique_ptr<platform::forms::Form> form_;
  QLineEdit* userName_ = nullptr;
  QLineEdit* password_ = nullptr;
  LauncherEnd ended_ = LauncherEnd::None;
};

}  // namespace shell
