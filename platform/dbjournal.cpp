#include "platform/dbjournal.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// A commit through the engine's rollback journal waits for the disk four
// times: the journal, its header, the database, and the journal ended. Made
// anew for each commit and deleted after it, the journal also costs a new
// folder entry, made lasting by a wait on the folder, and the file system's
// own log of the file made and deleted: about a third of a commit's time.
// Kept between commits, only its header is wiped at the end (the engine's
// "persist" journal mode), and the file layer below saves the rest:
// - the engine waits on the folder each time it opens the journal, as if it
//   had just made it; a journal that is already there, and whose folder entry
//   this program has made lasting once, is opened without asking to make it,
//   which tells the engine no folder wait is needed;
// - the journal holds the pages as they were before the commit (a password
//   before its hash, a deleted customer): once the header's wipe has reached
//   the disk, and while the commit still holds the database (another
//   program's key may begin in the same journal as soon as it lets go), what
//   the commit wrote into it is overwritten with zeros, without a wait for
//   the disk. A journal whose header is not wiped (a commit that did not end)
//   is left as it is: it rolls the database back at the next open.
namespace platform {

namespace {

sqlite3_vfs* machineFiles() {
  static sqlite3_vfs* files = sqlite3_vfs_find(nullptr);
  return files;
}

bool isFile(const char* path) {
  struct stat st {};
  return path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// What this program knows of a journal, by name: whether its folder entry
// is made lasting (the first open asks to make it, as the engine does, and so
// waits on the folder once), and whether a commit has wiped it whole.
struct KnownJournal {
  std::atomic<bool> folderEntryLasting{false};
  std::atomic<bool> wipedWhole{false};
};

KnownJournal& knownJournal(const char* journal) {
  static std::mutex mutex;
  static std::map<std::string, KnownJournal> known;
  const std::lock_guard lock(mutex);
  return known[journal];
}

// An open journal: the file methods of the layer below, but for its close,
// with how far its commit read and wrote it.
struct OpenJournal {
  sqlite3_io_methods methods;
  const sqlite3_io_methods* below;
  KnownJournal& known;
  sqlite3_int64 reached = 0;
  bool headerWiped = false;  // the engine has just ended a commit on it
};

OpenJournal& journalOf(const sqlite3_file* f) {
  return *const_cast<OpenJournal*>(reinterpret_cast<const OpenJournal*>(f->pMethods));
}

// What the engine writes over the journal's header as a commit ends (or a
// rollback, of a key or of a journal a killed program left).
constexpr int kHeaderSize = 28;

bool allZeros(const char* bytes, sqlite3_int64 size) {
  return std::all_of(bytes, bytes + size, [](char c) { return c == 0; });
}

int readJournal(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  OpenJournal& j = journalOf(f);
  j.reached = std::max(j.reached, offset + amount);
  return j.below->xRead(f, data, amount, offset);
}

int writeJournal(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  OpenJournal& j = journalOf(f);
  j.reached = std::max(j.reached, offset + amount);
  const int rc = j.below->xWrite(f, data, amount, offset);
  if (rc == SQLITE_OK && offset == 0 && amount == kHeaderSize && allZeros(static_cast<const char*>(data), amount))
    j.headerWiped = true;
  return rc;
}

// Overwrites with zeros as far as the commit wrote the journal, or read it
// (a journal a killed program left, rolled back by this one): beyond lie
// only zeros of the commits before. No wait for the disk. The first wipe in
// this program goes over the whole journal: a commit cut short after its
// header was wiped (a power cut before the zeros reached the disk, a kill)
// left its pages there, where the engine never looks again.
void wipe(sqlite3_file* f, OpenJournal& j) {
  j.headerWiped = false;
  sqlite3_int64 size = 0;
  if (j.below->xFileSize(f, &size) != SQLITE_OK) return;
  static const char zeros[64 * 1024] = {};
  const sqlite3_int64 end = j.known.wipedWhole.exchange(true) ? std::min(size, j.reached) : size;
  for (sqlite3_int64 at = 0; at < end; at += sqlite3_int64(sizeof zeros))
    if (j.below->xWrite(f, zeros, int(std::min<sqlite3_int64>(sizeof zeros, end - at)), at) != SQLITE_OK) return;
  j.reached = 0;
}

// Right after the header's wipe has reached the disk the engine asks the
// journal's size (to keep it to its limit): the commit still holds the
// database, so no other program is writing its own key into the journal yet.
int journalSize(sqlite3_file* f, sqlite3_int64* size) {
  OpenJournal& j = journalOf(f);
  if (j.headerWiped) wipe(f, j);
  return j.below->xFileSize(f, size);
}

// Should the engine not have asked, the journal is wiped as it is closed,
// unless another program's key has begun in it meanwhile (its header written).
void wipeEnded(sqlite3_file* f, OpenJournal& j) {
  if (!j.headerWiped) return;
  char header[kHeaderSize];
  if (j.below->xRead(f, header, kHeaderSize, 0) == SQLITE_OK && allZeros(header, kHeaderSize)) wipe(f, j);
}

int closeJournal(sqlite3_file* f) {
  const std::unique_ptr<OpenJournal> j(&journalOf(f));
  wipeEnded(f, *j);
  f->pMethods = j->below;
  return j->below->xClose(f);
}

void followJournal(sqlite3_file* f, KnownJournal& known) {
  auto* j = new OpenJournal{*f->pMethods, f->pMethods, known};
  j->methods.xClose = closeJournal;
  j->methods.xRead = readJournal;
  j->methods.xWrite = writeJournal;
  j->methods.xFileSize = journalSize;
  f->pMethods = &j->methods;
}

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_vfs* files = machineFiles();
  if (!(flags & SQLITE_OPEN_MAIN_JOURNAL)) return files->xOpen(files, name, file, flags, outFlags);
  KnownJournal& known = knownJournal(name);
  int rc = SQLITE_CANTOPEN;
  if ((flags & SQLITE_OPEN_CREATE) && known.folderEntryLasting.exchange(true) && isFile(name))
    rc = files->xOpen(files, name, file, flags & ~SQLITE_OPEN_CREATE, outFlags);
  // Not there (deleted meanwhile by another program's commit): made anew as
  // the engine does.
  if (rc != SQLITE_OK) rc = files->xOpen(files, name, file, flags, outFlags);
  if (rc == SQLITE_OK && file->pMethods) followJournal(file, known);
  return rc;
}

sqlite3_vfs* keptJournalLayer() {
  static sqlite3_vfs* layer = [] {
    static sqlite3_vfs kept = *machineFiles();
    kept.zName = "dolka-kept-journal";
    kept.pNext = nullptr;
    kept.xOpen = openFile;
    sqlite3_vfs_register(&kept, 0);
    return &kept;
  }();
  return layer;
}

}  // namespace

const char* keptJournalFiles() { return keptJournalLayer()->zName; }

void keepJournal(sqlite3* handle, int busyTimeoutMs) {
  // With the schema read, this takes no lock; should another program's hold
  // ask for one all the same, the connection makes and deletes its journal
  // as before rather than wait.
  sqlite3_busy_timeout(handle, 0);
  sqlite3_exec(handle, "PRAGMA journal_mode=PERSIST", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(handle, busyTimeoutMs);
  // Kept at most a megabyte after a larger transaction (a compaction, an import).
  sqlite3_exec(handle, "PRAGMA journal_size_limit=1048576", nullptr, nullptr, nullptr);
}

}  // namespace platform
