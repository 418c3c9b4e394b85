#pragma once
// Backups and restores leave entries of their own in folders they share
// with other runs (an archive's part files, working folders). A run holds
// such a folder shared while its entries are there; the leftovers of runs
// that were killed are removed only while no other run holds the folder.
#include <QString>

#include <functional>

namespace care {

// How old a leftover must be before it is removed.
enum class LeftoverAge {
  Any,       // no other run works in the folder: every leftover is dead
  IdleHour,  // the folder's file system keeps no locks: only entries left untouched an hour
};

class FolderWorkLock {
 public:
  // Takes `folder` for this run. `removeLeftovers` runs first when no other
  // run holds the folder (or when that cannot be told), with the age it may
  // remove. A folder that cannot be opened is worked in unlocked.
  FolderWorkLock(const QString& folder, const std::function<void(LeftoverAge)>& removeLeftovers);
  ~FolderWorkLock();
  FolderWorkLock(const FolderWorkLock&) = delete;
  FolderWorkLock& operator=(const FolderWorkLock&) = delete;

 private:
  int fd_ = -1;
};

// Whether the leftover at `path` may go at `age`.
bool oldEnough(const QString& path, LeftoverAge age);

}  // namespace care
