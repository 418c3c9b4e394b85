#pragma once
// Compaction of a database file. The compacted copy is written to
// "tmpdat.mdb" in the file's folder and then renamed over the file in one
// step, so that whenever the process stops, a complete database (the old one
// or the compacted one) lies under the file's name. A "tmpdat.mdb" left over
// by an interrupted compaction is removed first; when the database itself is
// missing and a sound leftover copy exists, that copy is put in its place.
#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>

#include "platform/db.h"

struct sqlite3_file;

namespace platform {

QString compactionTempName();  // "tmpdat.mdb"

// Compacts the database at `path`; needs it free of other users (3045
// otherwise) and refuses a file without any table (3049), leaving it as it
// is. Throws DbError.
void compactDatabase(const QString& path);

// A read transaction on the database at `path`, taken at construction and
// held for the object's life: no writer of any process can commit meanwhile
// (their commits wait on their busy timeout), so the file stays as it stood
// at one commit, for this object's copy and for every connection of this
// process that reads it meanwhile. While another program writes, it waits
// up to 30 seconds for the write to end, with a notice on the screen
// (platform/waitnotice.h). Throws DbError (3045 while the file is held
// exclusively elsewhere, 3260 when the write did not end in time).
class HeldDatabase {
 public:
  explicit HeldDatabase(const QString& path);
  // Writes the file's bytes to the new file `target`, created owner-only: a
  // working file, not forced to the disk. Throws DbError.
  void copyTo(const QString& target) const;
  // The file's size, and up to `count` of its bytes from `offset` read
  // through the engine's handle: the number read, 0 at the end, -1 on an
  // error. Safe from several threads at once.
  qint64 size() const { return size_; }
  qint64 read(char* buffer, qint64 count, qint64 offset) const;
  // Ends the read transaction before the object goes, so that other
  // programs can commit again; every read after it fails (-1).
  void release();

 private:
  mutable Database db_;
  sqlite3_file* file_ = nullptr;  // the engine's handle of the file
  mutable std::mutex reading_;
  bool released_ = false;
  qint64 size_ = 0;
};

// Writes a copy of the database at `path` to the new file `target` under a
// held read transaction (HeldDatabase): a copy made while another program
// writes is whole. Throws DbError.
void snapshotDatabase(const QString& path, const QString& target);

// Up to `size` bytes of the file of `db` from `offset`, read through the
// engine's own handle of the file: a second descriptor of this process on
// the file would drop the engine's locks on it when closed. Fewer bytes at
// the file's end. Throws DbError.
QByteArray readDatabaseFile(Database& db, qint64 offset, int size);

// For tests: how long a snapshot waits for another program's write (a
// negative number restores the usual 30 seconds).
void setSnapshotWait(int ms);

// For tests: called at each step of a compaction, in this order.
enum class CompactStep { LeftoverHandled, Locked, CopyWritten, CopySynced, Renamed, Done };
void setCompactionHook(std::function<void(CompactStep)> hook);

}  // namespace platform
