/*
 * Starts the launcher. It sets the application name and title, then runs the launcher's start step
 * with the notice as its callback. Only when that step decides nothing does it show the login
 * window and wait until that window finishes.
 */
#include "shell/launcher_main.h"

#include <QApplication>

#include "common/application.h"
#include "platform/msgbox.h"
#include "shell/launcher.h"
#include "shell/launcher_notice.h"
#include "shell/login_window.h"

namespace shell {

int runLauncher(int argc, char** argv) {
  common::Application app(argc, argv);
  QApplication::setApplicationName(kLauncherKey);
  platform::setApplicationTitle(kLauncherTitle);

  Launcher launcher([] { LauncherNotice().exec(); });
  if (launcher.start() != LauncherEnd::None) return 0;

  LoginWindow login(launcher);
  // Queued, so the quit runs only after finish() has returned and control is back in the event
  // loop.
  QObject::connect(&login, &LoginWindow::finished, &app, &QApplication::quit, Qt::QueuedConnection);
  login.show();
  return app.exec();
}

}  // namespace shell
