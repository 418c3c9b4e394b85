#pragma once
// The launcher: the program the user starts. It checks the installation and
// the date form, runs once only, shows the first-start notice, hands a fresh
// installation over to setup, opens the main database, adds two colour
// defaults, asks for the login password when one is set, and starts the main
// menu. Every path ends the launcher; only the login window makes it wait.
//
//   Launcher launcher(showNotice);
//   if (launcher.start() == LauncherEnd::None)   // the login window decides
//     ... show the login window, which calls ok() ...
#include <QString>

#include <functional>

#include "platform/instance.h"
#include "shell/login.h"
#include "shell/programstart.h"

namespace shell {

inline const QString kLauncherKey = QStringLiteral("ドルカ53");
// The launcher's application title: boxes given no title show it.
inline const QString kLauncherTitle = QStringLiteral("ドルカリオ　Ver5.3");
inline const QString kMenuKey = QStringLiteral("mainmenu");

// How the launcher ended; None while the login window waits.
enum class LauncherEnd {
  None,
  DriveRoot,       // installed in the root folder
  ShortDate,       // the short date is not yyyy/MM/dd
  AlreadyRunning,
  NoticeKept,      // the first-start notice answered はい
  SetUpStarted,
  SetUpMissing,
  OpenFailed,      // F_Open has shown its boxes and ended the program
  SettingsError,   // an error while the tax names were checked
  SettingsUnreadable,  // the registry's file is there but cannot be read
  ConversionUnfinished,  // a conversion stopped half-way and its clean-up failed
  MenuStarted,
  MenuMissing,
  StartUnwritten,  // registry Start could not be written: the menu would refuse to run
  Cancelled,       // the login window was cancelled or closed
};

// The root folder of the file system: no program may lie there.
bool isDriveRoot(const QString& folder);
// Ten characters with "/" as the fifth, as yyyy/MM/dd gives.
bool isUsableShortDate(const QString& dateText);

// Adds the two colour defaults of the tax frame when they read empty.
void Ini_Add_p();
// Hands over to setup: SetUp = "True" and setup started from the program folder.
LauncherEnd SetUp_p();
// Warns of empty tax names, sets Start to the menu and starts it.
LauncherEnd Menu_Start_p();

class Launcher {
 public:
  // Shows the first-start notice modally; it leaves its answer in Fast_Msg.
  using ShowNotice = std::function<void()>;
  explicit Launcher(ShowNotice showNotice);

  // The start sequence. None: the login window is to be shown.
  LauncherEnd start();
  // The login window's OK: a wrong password shows its box and gives None
  // (the window waits again); the right one starts the menu.
  LauncherEnd ok(const QString& typed);

  const LoginCheck& login() const { return login_; }

 private:
  ShowNotice showNotice_;
  platform::InstanceLock lock_;
  LoginCheck login_;
};

}  // namespace shell
