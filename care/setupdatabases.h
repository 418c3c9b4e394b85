#pragma once
// The data of an installation: new databases from the templates in the
// program folder, the dated copy of the data folder, and the removal of an
// installation's registry settings and menu entries.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

#include "care/setupcontext.h"

namespace care {

class ExclusiveDatabases;

inline const QString kMainTemplate = QStringLiteral("motdolka5.ktw");
inline const QString kScheduleTemplate = QStringLiteral("mot5yot.ktw");
inline const QString kReadme = QStringLiteral("Readme.txt");

// Copies `source` over `target` so that `target` is at every moment either
// the old file or the complete new one: the copy is written owner-only
// under a temporary name beside `target` and renamed into place. Throws
// CareError (53 when `source` is missing).
void replaceFileFrom(const QString& source, const QString& target);

// The two databases of the data folder, which new ones replace.
QStringList databaseFiles(const SetupFolders& folders);

// Db_Makep: both databases from the templates, the two read-me texts, an
// empty picture folder, then the default settings rows. A failure shows its
// box and skips the remaining steps; false then. `held`, the old databases
// held while they are replaced, is let go once the new ones are in place.
bool Db_Makep(const SetupContext& context, ExclusiveDatabases* held = nullptr);

// backup/old_data/yyyyMMdd_HHmmss for the moment given.
QString datedCopyFolder(const SetupFolders& folders, const QDateTime& when);
// Set_DBDelP: copies the data folder with all it holds into the dated copy
// folder of now, overwriting files of the same name. The folder appears
// under its dated name only once the copy is whole and on the disk; a
// failure shows its box, leaves nothing of the copy behind and returns false.
bool Set_DBDelP(const SetupFolders& folders);

// The button "DB 削除": the dated copy, the question, then the registry
// settings and menu entries of the installation go (no file is deleted).
// `busy` is told when the long copy starts and ends. True when the window
// is to close, false when the user answered No.
bool removeInstallation(const SetupFolders& folders, const std::function<void(bool)>& busy = {});

}  // namespace care
