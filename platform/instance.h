#pragma once
// One running copy per program: an exclusive lock on a file named by the
// program key. The kernel drops the lock when the holder dies, however it
// dies, so a killed program never leaves its key stuck. Given a data folder,
// the copy is also the only one on that folder, whoever runs it: a second
// lock, ".<key>-lock" in that folder, is held beside the user's own. A
// folder where a lock file cannot be made (read-only to this user, a file or
// nothing in its place) gets none: that is no sign of another copy.
#include <QString>

namespace platform {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this process now holds the key; false while another holds it.
  bool acquire(const QString& programKey, const QString& dataFolder = QString());
  void release();
  bool held() const { return held_; }

  // Folder of the lock files ($DOLKA_RUNTIME_DIR, else XDG runtime or /tmp).
  static QString lockFolder();

 private:
  bool held_ = false;
  int fd_ = -1;
  int folderFd_ = -1;
  QString folderLockPath_;
};

}  // namespace platform
