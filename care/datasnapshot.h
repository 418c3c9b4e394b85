#pragma once
// What a backup archives: a private folder beside the data folder that holds
// each database as it stood at one commit, checked before it is used, and
// the data folder's other files and subfolders (hard-linked where the file
// system allows). The live data folder is never archived directly, so a
// program writing meanwhile cannot tear the databases inside an archive.
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "schema/schema.h"

namespace care {

class DataSnapshot {
 public:
  // Throws CareError: 3045 while a database is held exclusively elsewhere,
  // 75/76 for the folders.
  explicit DataSnapshot(const QString& dataFolder);
  // The snapshot folder, removed with the object.
  QString path() const { return folder_->path(); }
  // Checks each database of the snapshot as the engine's full integrity
  // check would (care/databasecheck.h says how), its parts on several
  // threads at once; it may run while the snapshot is archived. Throws
  // CareError 3049 for the first database that fails (an empty or damaged
  // file, another program's database).
  void check() const;

 private:
  struct Copied {
    QString path, checked, from;  // the copy, its second name, the database copied
    schema::DatabaseKind kind;
  };
  std::unique_ptr<QTemporaryDir> folder_, checkFolder_;
  std::vector<Copied> databases_;
};

// A working folder of the system's own, `<parent>/<prefix>XXXXXX`, owner-only
// and removed with the object. Folders of that form left by a run that was
// killed are removed first; nothing else in `parent` is touched. Throws
// CareError.
std::unique_ptr<QTemporaryDir> makePrivateFolder(const QString& parent, const QString& prefix);
// The prefix of the working folders kept beside the data folder, which share
// its file system: ".<name of the data folder>.<kind>-".
QString besideDataPrefix(const QString& dataFolder, const QString& kind);

// Archives a snapshot of the data folder into `archive` with the system's
// password: a new archive, written under a temporary name beside `archive`
// and renamed over it only once it is complete and holds both databases, so
// that saving onto an old archive keeps nothing of it and a failure leaves
// it as it was. False after the archiver's own message (the caller adds its
// "051"); throws CareError when a database fails its check.
bool archiveDataFolder(const QString& dataFolder, const QString& archive);

// Engine files that belong to a running program, never to an archive.
bool isTransientFile(const QString& fileName);

}  // namespace care
