#pragma once
// What every step of setup works from: the folders of this installation,
// the link to the sister product, the machine facts shown on the window and
// the moment of the run. Built once when the setup window loads.
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

#include "care/setupsysinfo.h"

namespace care {

inline const QString kSetupTitle = QStringLiteral("セットアップ処理");

// The release this build installs: the stamp compared with registry `Rel`
// and the code compared with the web release file.
inline const QString kReleaseStamp = QStringLiteral("251110");
inline const QString kReleaseCode = QStringLiteral("25111001");

struct SetupFolders {
  QString program;  // where the programs are installed
  QString root;     // "ドルカ５３データ"
  QString data;     // root/Data
  QString backup;   // root/BackUp

  QString picture() const;  // data/画像
  QString staging() const;  // backup/tmp
  // The folder tree a setup run creates, parents first.
  QStringList tree() const;

  // Path_SetP: the program folder of the running programs, the data under
  // the user's application-data folder.
  static SetupFolders compute();
};

struct SetupContext {
  SetupFolders folders;
  SetupMachine machine;
  QString hostName;        // the local host name (ClientName)
  QSize screenTwips;       // the screen size in twips
  QString desktop;         // the desktop folder (BackupUSPath)
  QString linkFlag = QStringLiteral("False");  // "True" when the sister product was found
  QString linkVersion = QStringLiteral("0");   // "7.4", "7.3" or "0"
  QDateTime runTime;       // the time stamp of the run

  // "yyyy/mm/dd hh:mm:ss" of the run.
  QString timeStamp() const;

  // Everything from the machine and the clock.
  static SetupContext compute();
};

// Creates the folders of the tree that are missing, in order. Throws CareError.
void makeFolderTree(const SetupFolders& folders);

}  // namespace care
