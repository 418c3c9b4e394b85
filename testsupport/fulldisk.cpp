/*
 * Fakes a disk running out of room for SQLite by registering, as the default file layer, a wrapper
 * that charges file growth against one shared byte budget, `room`. Writes and truncates past a
 * file's current end take that growth and fail with SQLITE_FULL when too little is left; a
 * truncate that shrinks a file and a delete give the bytes back. FullDisk sets the budget, and a
 * negative budget means no limit. Commit journals are tracked by name and by open count, so a new
 * FullDisk can empty the journals no one holds open, and the next commit's journal must then claim
 * room again.
 */
#include "testsupport/fulldisk.h"

#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace testsupport {
namespace {

// The room left in bytes; below zero, no limit.
std::atomic<qint64> room{-1};

// The engine's own file lives in the same block, straight after this struct, because szOsFile is
// set to the sum of both sizes.
struct DiskFile {
  sqlite3_file base;
  sqlite3_file* real;  // the engine's own file, right after this one
  // Points at a key in journals(); map keys do not move, so the pointer stays valid while the
  // entry exists.
  const char* journal;  // the name of a commit journal, else none
};

// The commit journals opened, by name, with how many opens of each are open.
std::mutex journalsMutex;
std::map<std::string, int>& journals() {
  static std::map<std::string, int> opened;
  return opened;
}

// A journal kept beside its database between commits takes no new room for
// the next commit's pages: as the disk fills, each one no commit is using,
// its commit ended, is emptied, so that a key's journal needs room again as
// one made anew would.
void emptyKeptJournals() {
  const std::lock_guard lock(journalsMutex);
  for (const auto& [name, open] : journals()) {
    if (open > 0) continue;
    QFile journal(QString::fromStdString(name));
    // Files that are missing or already empty are skipped, and ExistingOnly keeps the open from
    // creating one.
    if (!journal.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || journal.size() == 0) continue;
    // A journal is cut to zero length only when its first byte is zero.
    if (journal.peek(1) == QByteArray(1, '\0')) journal.resize(0);
  }
}

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs diskVfs;
sqlite3_io_methods diskMethods;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<DiskFile*>(f)->real; }

// Asks the file's own size method; if that fails, the size counts as 0.
qint64 sizeOf(sqlite3_file* f) {
  sqlite3_int64 size = 0;
  f->pMethods->xFileSize(f, &size);
  return size;
}

// Takes `growth` bytes of the room; false when they are not there.
bool take(qint64 growth) {
  // A write inside the file costs nothing; shrinking is handed back by the callers.
  if (growth <= 0) return true;
  qint64 left = room.load();
  do {
    // A negative budget means no limit; compare_exchange_weak reloads `left` and retries whenever
    // another thread changed room in between.
    if (left < 0) return true;
    // For example, with 4096 bytes left, a growth of 8192 is refused and room is left unchanged.
    if (growth > left) return false;
  } while (!room.compare_exchange_weak(left, left - growth));
  return true;
}

// Nothing is given back while there is no limit.
void giveBack(qint64 bytes) {
  qint64 left = room.load();
  while (left >= 0 && bytes > 0 && !room.compare_exchange_weak(left, left + bytes)) {
  }
}

int diskWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  sqlite3_file* r = real(f);
  // Growth is what lands past the current end: writing 1024 bytes at offset 4096 into a 4096-byte
  // file takes 1024, while overwriting earlier bytes takes nothing.
  if (!take(offset + amount - sizeOf(r))) return SQLITE_FULL;
  return r->pMethods->xWrite(r, data, amount, offset);
}

int diskTruncate(sqlite3_file* f, sqlite3_int64 size) {
  sqlite3_file* r = real(f);
  const qint64 before = sizeOf(r);
  if (!take(size - before)) return SQLITE_FULL;
  const int rc = r->pMethods->xTruncate(r, size);
  // Freed bytes are returned only when the shrink succeeded.
  if (rc == SQLITE_OK && size < before) giveBack(before - size);
  return rc;
}

int diskClose(sqlite3_file* f) {
  if (const char* journal = reinterpret_cast<DiskFile*>(f)->journal) {
    const std::lock_guard lock(journalsMutex);
    // The count may reach 0, but the entry stays so emptyKeptJournals can still find the file.
    --journals()[journal];
  }
  return real(f)->pMethods->xClose(real(f));
}
// The methods from here on pass straight through to the engine's own file.
int diskRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int diskSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int diskFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int diskLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int diskUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int diskCheckReservedLock(sqlite3_file* f, int* out) {
  return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int diskFileControl(sqlite3_file* f, int op, void* arg) {
  return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int diskSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int diskDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int diskShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int diskShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void diskShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int diskShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int diskFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int diskUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

int diskOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<DiskFile*>(file);
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  // pMethods stays null unless the engine's open sets its own; SQLite does not call xClose on a
  // file whose pMethods is null.
  f->base.pMethods = nullptr;
  f->journal = nullptr;
  const int rc = realVfs->xOpen(realVfs, name, f->real, flags, outFlags);
  if (f->real->pMethods) f->base.pMethods = &diskMethods;
  // Only named main journals are counted; try_emplace keeps one entry per name, and each open
  // raises its count.
  if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_JOURNAL) && name) {
    const std::lock_guard lock(journalsMutex);
    const auto at = journals().try_emplace(name, 0).first;
    ++at->second;
    f->journal = at->first.c_str();
  }
  return rc;
}

int diskDelete(sqlite3_vfs*, const char* name, int syncDir) {
  struct stat st {};
  // The size is read before the delete; a file that cannot be stat'ed counts as 0 bytes.
  const qint64 size = ::stat(name, &st) == 0 ? qint64(st.st_size) : 0;
  const int rc = realVfs->xDelete(realVfs, name, syncDir);
  if (rc == SQLITE_OK) giveBack(size);
  return rc;
}

int diskAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return realVfs->xAccess(realVfs, name, flags, out);
}

int diskFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return realVfs->xFullPathname(realVfs, name, size, out);
}

// The engine's default file layer with the writes above in front.
const bool installed = [] {
  // A null name gives the default file layer in force when this file's statics are set up.
  realVfs = sqlite3_vfs_find(nullptr);
  diskVfs = *realVfs;
  diskVfs.zName = "testsupport-fulldisk";
  diskVfs.szOsFile = int(sizeof(DiskFile)) + realVfs->szOsFile;
  diskVfs.pNext = nullptr;
  diskVfs.xOpen = diskOpen;
  diskVfs.xDelete = diskDelete;
  diskVfs.xAccess = diskAccess;
  diskVfs.xFullPathname = diskFullPathname;
  diskMethods = sqlite3_io_methods{3,
                                   diskClose,
                                   diskRead,
                                   diskWrite,
                                   diskTruncate,
                                   diskSync,
                                   diskFileSize,
                                   diskLock,
                                   diskUnlock,
                                   diskCheckReservedLock,
                                   diskFileControl,
                                   diskSectorSize,
                                   diskDeviceCharacteristics,
                                   diskShmMap,
                                   diskShmLock,
                                   diskShmBarrier,
                                   diskShmUnmap,
                                   diskFetch,
                                   diskUnfetch};
  // The 1 makes this layer the default for connections opened afterwards.
  return sqlite3_vfs_register(&diskVfs, 1) == SQLITE_OK;
}();

}  // namespace

FullDisk::FullDisk(qint64 roomLeft) {
  Q_ASSERT(installed);
  // Kept journals are emptied before the limit is set.
  emptyKeptJournals();
  leave(roomLeft);
}

// Destroying the object lifts the limit for whatever runs next.
FullDisk::~FullDisk() { room = -1; }

// A negative argument is clamped to 0, so it leaves no room at all rather than lifting the limit;
// makeRoom lifts it.
void FullDisk::leave(qint64 roomLeft) { room = std::max<qint64>(roomLeft, 0); }

void FullDisk::makeRoom() { room = -1; }

}  // namespace testsupport
