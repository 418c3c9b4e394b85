#include "platform/report/printsystem.h"

#include <QByteArray>
#include <QList>
#include <QFileInfo>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace platform::report::printsystem {
namespace {

// The print system's status codes: below 0x0400 the request was taken.
constexpr int kFirstRefusal = 0x0400;

using LastError = int (*)();
using SetError = void (*)(int status, const char* message, int localize);

// The print system's library, only when the print engine has loaded it: a
// print that did not go to the print system has no answer from it.
void* library() { return dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD); }

template <typename Function>
Function symbol(const char* name) {
  void* handle = library();
  if (!handle) return nullptr;
  auto* found = reinterpret_cast<Function>(dlsym(handle, name));
  dlclose(handle);  // NOLOAD took a reference of its own; the engine keeps the library
  return found;
}

// The descriptors this process has open, in order.
std::vector<int> openDescriptors() {
  std::vector<int> fds;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return fds;
  const int own = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end != entry->d_name && *end == '\0' && fd != own) fds.push_back(static_cast<int>(fd));
  }
  closedir(dir);
  std::sort(fds.begin(), fds.end());
  return fds;
}

// A regular file open for writing.
bool writtenFile(int fd) {
  struct stat st {};
  const int flags = fcntl(fd, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) != O_RDONLY && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

QByteArray readAt(int fd, off_t offset, size_t length) {
  QByteArray bytes(static_cast<qsizetype>(length), '\0');
  const ssize_t got = pread(fd, bytes.data(), length, offset);
  bytes.resize(got > 0 ? got : 0);
  return bytes;
}

// Whether a cross-reference starts there: a table, or a stream object.
bool crossReferenceAt(int fd, off_t offset) {
  const QByteArray head = readAt(fd, offset, 32);
  if (head.startsWith("xref")) return true;
  const QList<QByteArray> words = head.simplified().split(' ');
  if (words.size() < 3 || !words[2].startsWith("obj")) return false;
  bool number = false, generation = false;
  words[0].toLongLong(&number);
  words[1].toInt(&generation);
  return number && generation;
}

// Whether a PDF file is cut short: its last cross-reference is not where
// its end says the engine wrote it (bytes lost before it), or the end itself
// is missing.
bool pdfCut(int fd, off_t size) {
  const QByteArray tail = readAt(fd, std::max<off_t>(0, size - 1024), 1024);
  const qsizetype at = tail.lastIndexOf("startxref");
  if (at < 0 || !tail.trimmed().endsWith("%%EOF")) return true;
  bool number = false;
  const qlonglong table = tail.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&number);
  return !number || table < 0 || table >= size || !crossReferenceAt(fd, table);
}

}  // namespace

SpoolFile::SpoolFile() : before_(openDescriptors()) {}

SpoolFile::~SpoolFile() {
  for (const Held& held : kept_) close(held.fd);
}

void SpoolFile::find() {
  for (const int fd : openDescriptors()) {
    if (std::binary_search(before_.begin(), before_.end(), fd) || !writtenFile(fd)) continue;
    const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own == -1) continue;
    // Its name now: once removed, the file's link says so.
    char path[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = readlink(link.constData(), path, sizeof path - 1);
    const QString name = length > 0 ? QString::fromLocal8Bit(path, static_cast<qsizetype>(length)) : QString();
    kept_.push_back({own, name.isEmpty() ? QString() : QFileInfo(name).absolutePath()});
  }
}

bool SpoolFile::cut() {
  for (const Held& held : kept_) {
    struct stat st {};
    // The spool file was handed on and removed; a file still named is
    // something else the print wrote.
    if (fstat(held.fd, &st) != 0 || st.st_nlink != 0) continue;
    if (readAt(held.fd, 0, 5) != "%PDF-" || !pdfCut(held.fd, st.st_size)) continue;
    folder_ = held.folder;
    return true;
  }
  return false;
}

void forgetAnswer() {
  if (const auto set = symbol<SetError>("_cupsSetError")) set(0, nullptr, 0);
}

bool jobRefused() {
  // An answer that could not be cleared may be an earlier job's.
  const auto last = symbol<LastError>("cupsLastError");
  return last && symbol<SetError>("_cupsSetError") && last() >= kFirstRefusal;
}

}  // namespace platform::report::printsystem
