#pragma once
// Starting the programs the menu may start: the programs of the menu table,
// the version box and the care and service tools it starts directly. They
// are started from the program folder of the installation (registry
// "AppPrgPath"); any other name is refused, whatever the registry holds.
#include <QString>

#include "platform/process.h"

namespace shell {

// Program keys of the programs the menu starts outside its table.
inline const QString kAbout = QStringLiteral("about");
inline const QString kBackupRestore = QStringLiteral("backuprestore");
inline const QString kAutoBackup = QStringLiteral("autobackup");
inline const QString kSetup = QStringLiteral("setup");
inline const QString kDataMaint = QStringLiteral("datamaint");
inline const QString kVersionCheck = QStringLiteral("versioncheck");

enum class Launch {
  Started,
  NotFound,  // no program file (or no program folder set up)
  Failed,    // refused name, or the file could not be started
  Exposed,   // others may rewrite it: not started, and the user told why
};

// True for a key of the menu table and the programs above.
bool isMenuProgram(const QString& key);

Launch startMenuProgram(const QString& key,
                        platform::WindowState state = platform::WindowState::Normal);

}  // namespace shell
