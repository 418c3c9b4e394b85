/*
 * Works out this installation's folder paths and the run's machine, screen and clock facts, and
 * creates the folder tree. SetupContext::compute fills every field once from platform calls.
 * makeFolderTree walks SetupFolders::tree in its parents-first order, creating each missing folder
 * and setting every folder but the root to owner-only permissions.
 */
#include "care/setupcontext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include "care/careerror.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/process.h"

namespace care {

// The picture and staging folders hang off data and backup, so they follow wherever compute placed
// those.
QString SetupFolders::picture() const { return data + QStringLiteral("/画像"); }
QString SetupFolders::staging() const { return backup + QStringLiteral("/tmp"); }

QStringList SetupFolders::tree() const {
  return {root,
          data,
          data + "/help",
          data + "/tmp",
          picture(),
          backup,
          backup + "/Compel",
          staging(),
          backup + "/bakup",
          backup + "/old_data",
          backup + QStringLiteral("/bakup/画像"),
          backup + "/log5",
          backup + "/Ver53"};
}

SetupFolders SetupFolders::compute() {
  SetupFolders f;
  f.program = platform::programFolder();
  f.root = platform::defaultRootFolder();
  f.data = platform::defaultDataFolder();
  f.backup = platform::defaultBackupFolder();
  return f;
}

// HH is the 24-hour clock, so a run at 9:05 pm shows 21:05:00.
QString SetupContext::timeStamp() const { return runTime.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }

SetupContext SetupContext::compute() {
  SetupContext c;
  c.folders = SetupFolders::compute();
  c.machine = SetupMachine::read();
  c.hostName = QSysInfo::machineHostName();
  const QSize screen = platform::screenSize();
  c.screenTwips = QSize(platform::forms::twips(screen.width()), platform::forms::twips(screen.height()));
  c.desktop = platform::desktopFolder();
  c.runTime = platform::now();
  return c;
}

void makeFolderTree(const SetupFolders& folders) {
  // The dealer's data and its copies are readable by their owner only.
  constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  for (const QString& folder : folders.tree()) {
    // mkpath also makes missing parents; an existing folder is left as it is, and a failure is
    // reported as pathNotFound for that folder.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) throw CareError::pathNotFound(folder);
    // The root keeps whatever permissions it already has.
    if (folder == folders.root) continue;
    if (QFileInfo(folder).isDir() && QFile::permissions(folder) != kOwnerOnly &&
        !QFile::setPermissions(folder, kOwnerOnly))
      throw CareError::accessError(folder);
  }
}

}  // namespace care
