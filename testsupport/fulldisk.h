#pragma once
// A disk that fills up under the database: while a FullDisk lives, a write
// that would grow a database file or its journal beyond the room left fails
// as a full disk does (the engine's SQLITE_FULL, as for ENOSPC). Removing a
// file gives its room back. Every connection a test binary opens goes
// through this file layer (it is the engine's default from the start of a
// binary that uses it), so the room can be limited after the database is
// open, as a clerk's disk fills while a screen is up. As the disk fills, the
// commit journals kept beside the databases are emptied, so that a key's
// journal needs room as one made anew would.
//
//   testsupport::FullDisk disk(8 * 1024);  // 8 KB left from now on
//   key(Qt::Key_F12);                      // the save does not fit
//   disk.makeRoom();                       // room enough again
#include <QtGlobal>

namespace testsupport {

class FullDisk {
 public:
  explicit FullDisk(qint64 roomLeft);
  ~FullDisk();  // room without limit again
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  void leave(qint64 roomLeft);
  void makeRoom();
};

}  // namespace testsupport
