#pragma once
// Which file lies at a path and whether it changed, as the file system tells
// it: the file (device and inode), its size and its times. Two equal stamps
// are the same file, unchanged as far as a stat can tell; a file put in its
// place under the same name, or written since, stamps otherwise.
#include <QString>

#include <optional>

#include <sys/stat.h>
#include <time.h>

namespace platform {

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  bool operator==(const FileStamp& o) const;
};

FileStamp stampOf(const struct stat& st);
// The stamp of what lies at `path` now; nothing when nothing does.
std::optional<FileStamp> fileStamp(const QString& path);

}  // namespace platform
