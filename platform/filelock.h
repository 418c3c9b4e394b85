#pragma once
// A lock on a file named for it (flock), made when missing. The kernel drops
// it when the holder dies, however it dies. The file is opened for writing
// where this user may (a network share grants an exclusive lock only to a
// writer) and for reading otherwise, so that a second user of a shared
// folder, who may not write another's lock file, is still kept out by it.
#include <QString>

#include <sys/types.h>

namespace platform {

struct FileLock {
  int fd = -1;         // the open file holding the lock; -1 when not taken
  int openError = 0;   // errno when the file could not be opened or made
  int lockError = 0;   // errno when the lock was refused (EWOULDBLOCK: another holds it)
};

// Takes the lock (`exclusive` or shared) on the file at `path`, made with
// `mode` when missing, without waiting; taken again when the file was
// replaced or removed meanwhile (its last holder removes it).
FileLock lockNamedFile(const QString& path, mode_t mode, bool exclusive);

}  // namespace platform
