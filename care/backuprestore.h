#pragma once
// Manual backup of the data folder into an archive the user names, and its
// restore (from a manual archive or an automatic generation). No widgets:
// the window passes in its file dialogs.
#include <QString>

#include <functional>
#include <optional>

namespace care {

inline const QString kPictureFolder = QStringLiteral("画像");

class BackupRestore {
 public:
  // A file dialog: the initial path in, the chosen path out (nullopt: cancelled).
  using PathChooser = std::function<std::optional<QString>(const QString& initialPath)>;

  // "ドルカ53_yyyyMMdd_HHmmss.bks" from the clock.
  static QString proposedArchiveName();
  // Whether an archive's file name is one the restore takes.
  static bool isBackupName(const QString& fileName);

  // The backup button.
  void backup(const PathChooser& chooseSavePath);
  // The restore button; true when the data was restored (the program then ends).
  bool restore(const PathChooser& chooseOpenPath);

  // Steps of the restore. TmpClearP checks that the staging folder is one a
  // private extraction folder may be made in (it empties nothing); the
  // other two work on that extraction folder.
  void TmpClearP();
  bool TXT_OpenP();
  bool BakCopyP(bool manual);

 private:
  QString dataFolder() const;
  QString stagingFolder() const;
  bool restoreChosen(const QString& path);

  QString staging_;  // the running restore's extraction folder
};

}  // namespace care
