#pragma once
// What a backup archives: each database as it stood at one commit, checked
// before it is used, and the data folder's other files and subfolders in a
// private folder beside the data folder (hard-linked where the file system
// allows). The live folder is never archived as it is, so a program writing
// meanwhile cannot tear the databases inside an archive.
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "care/folderworklock.h"
#include "platform/archive.h"

namespace platform {
class HeldDatabase;
}

namespace care {

class DataSnapshot {
 public:
  // Takes a read transaction on each database and starts its check
  // (care/databasecheck.h says what it proves) on threads of its own. When
  // the archive is written on the data folder's own file system, up to
  // 512 MB of databases together stay where they lie: the archive reads them
  // through their transactions (databaseInputs) while the check runs beside
  // it, and other programs' commits wait until the archive has read every
  // byte of them and the check is done (under a second for 300 MB), never
  // for the rest of the archive or its flush. Otherwise (an archive on
  // another disk, a stick or a share, whose speed would hold everyone's
  // commits, or larger databases) they are copied into the snapshot folder,
  // the transactions end, and the copies are checked. A disk without room
  // for those copies beside the data folder (a full data disk backed up onto
  // another) has them read where they lie whatever the archive's disk and
  // size: commits wait for the archive to read them, and the backup can be
  // made at all. Throws CareError: 3045
  // while a database is held exclusively elsewhere, 75/76 for the folders.
  explicit DataSnapshot(const QString& dataFolder, const QString& archiveFolder = QString());
  ~DataSnapshot();
  // The snapshot folder, removed with the object.
  QString path() const { return folder_->path(); }
  // The databases that are not in path(), for the archive: read through
  // their transactions, each byte once; a read after the last byte was read
  // and the check was done fails.
  QList<platform::ArchiveInput> databaseInputs() const { return inputs_; }
  // The names of the databases the snapshot holds, one way or the other.
  QStringList databaseNames() const { return names_; }
  // Waits for the check and ends the read transactions left. Throws CareError
  // 3049 for the first database that fails (an empty or damaged file,
  // another program's database).
  void check();

 private:
  std::unique_ptr<FolderWorkLock> besideData_;  // released after the folders are gone
  std::unique_ptr<QTemporaryDir> folder_, checkFolder_;
  std::vector<std::shared_ptr<platform::HeldDatabase>> held_;
  QList<platform::ArchiveInput> inputs_;
  QStringList names_;
  struct Reading;
  std::shared_ptr<Reading> reading_;  // how much of the databases the archive has still to read
  std::future<void> checked_;  // it waits for the check before the rest goes
  // Goes first: an archive that never read every byte lets the check end.
  struct Finisher {
    std::shared_ptr<Reading> reading;
    ~Finisher();
  } finisher_{reading_};
};

// For tests: databases of up to `bytes` together are checked in place (a
// negative number restores the usual 512 MB).
void setInPlaceCheckLimit(qint64 bytes);

// A working folder of the system's own, `<parent>/<prefix>XXXXXX`, owner-only
// and removed with the object. The caller holds `parent` (FolderWorkLock)
// while it lives. Throws CareError.
std::unique_ptr<QTemporaryDir> makePrivateFolder(const QString& parent, const QString& prefix);
// Gives a working folder the name `target` in one step, so that `target` is
// whole at every moment: a folder of its own there is exchanged with it (the
// working folder then holds what `target` held, and true is returned);
// otherwise the working folder is renamed to `target`, which must not exist,
// and is kept. Throws CareError.
bool putInPlace(QTemporaryDir& folder, const QString& target);
// A name the system's working files and folders take: `prefix` and the six
// characters a temporary name adds.
bool isWorkingName(const QString& name, const QString& prefix);
// What becomes of a working folder a killed run left: by default it is
// removed with its content.
using LeftoverHandler = std::function<void(const QFileInfo& leftover)>;
// Holds `parent` for a run, first handing the working folders of the given
// prefixes that runs which were killed left there (when no other run holds
// it) to `leftover`; nothing else in `parent` is touched.
std::unique_ptr<FolderWorkLock> holdForPrivateFolders(const QString& parent, const QStringList& prefixes,
                                                      const LeftoverHandler& leftover = {});
// The prefix of the working folders kept beside the data folder, which share
// its file system: ".<name of the data folder>.<kind>-".
QString besideDataPrefix(const QString& dataFolder, const QString& kind);

// Archives a snapshot of the data folder into `archive` with the system's
// password: a new archive, written under a temporary name beside `archive`
// and renamed over it only once it is complete and holds both databases, so
// that saving onto an old archive keeps nothing of it and a failure leaves
// it as it was. False after the archiver's own message (the caller adds its
// "051"); throws CareError when a database fails its check. Messages name
// the archive `shownAs` when given (the file the caller puts it in later).
// `alsoAdd`: files put in after the data folder's, in place of those of the
// same name (the backup marker when the data folder had no room for it).
bool archiveDataFolder(const QString& dataFolder, const QString& archive, const QString& shownAs = QString(),
                       const QList<platform::ArchiveInput>& alsoAdd = {});

// Engine files that belong to a running program, and a compaction's working
// copy, never to an archive.
bool isTransientFile(const QString& fileName);

}  // namespace care
