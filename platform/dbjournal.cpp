#include "platform/dbjournal.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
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
//   before its hash, a deleted customer): as the journal is closed after its
//   commit ended, what the commit wrote into it is overwritten with zeros,
//   without a wait for the disk. A journal whose header is not wiped (a
//   commit that did not end) is left as it is: it rolls the database back at
//   the next open.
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

// The journals whose folder entry this program has made lasting: the first
// open of each asks to make it as the engine does, and so waits on the folder
// once.
bool folderEntryMadeLasting(const char* journal) {
  static std::mutex mutex;
  static std::set<std::string> lasting;
  const std::lock_guard lock(mutex);
  return !lasting.insert(journal).second;
}

// An open journal: the file methods of the layer below, but for its close,
// with how far its commit read and wrote it.
struct OpenJournal {
  sqlite3_io_methods methods;
  const sqlite3_io_methods* below;
  sqlite3_int64 reached = 0;
};

OpenJournal& journalOf(const sqlite3_file* f) {
  return *const_cast<OpenJournal*>(reinterpret_cast<const OpenJournal*>(f->pMethods));
}

int readJournal(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  OpenJournal& j = journalOf(f);
  j.reached = std::max(j.reached, offset + amount);
  return j.below->xRead(f, data, amount, offset);
}

int writeJournal(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  OpenJournal& j = journalOf(f);
  j.reached = std::max(j.reached, offset + amount);
  return j.below->xWrite(f, data, amount, offset);
}

// A journal whose commit ended (its header wiped) is overwritten with zeros
// as far as its commit wrote it, or read it (a journal left by a commit
// that did not end, rolled back at this open): beyond lie only zeros of the
// commits before.
void wipeEnded(sqlite3_file* f, const OpenJournal& j) {
  sqlite3_int64 size = 0;
  if (j.below->xFileSize(f, &size) != SQLITE_OK || size <= 0) return;
  char header[8];
  if (j.below->xRead(f, header, sizeof header, 0) != SQLITE_OK) return;
  if (std::any_of(std::begin(header), std::end(header), [](char c) { return c != 0; })) return;
  static const char zeros[64 * 1024] = {};
  const sqlite3_int64 end = std::min(size, j.reached);
  for (sqlite3_int64 at = 0; at < end; at += sqlite3_int64(sizeof zeros))
    if (j.below->xWrite(f, zeros, int(std::min<sqlite3_int64>(sizeof zeros, end - at)), at) != SQLITE_OK) return;
}

int closeJournal(sqlite3_file* f) {
  const std::unique_ptr<OpenJournal> j(&journalOf(f));
  wipeEnded(f, *j);
  f->pMethods = j->below;
  return j->below->xClose(f);
}

void followJournal(sqlite3_file* f) {
  auto* j = new OpenJournal{*f->pMethods, f->pMethods};
  j->methods.xClose = closeJournal;
  j->methods.xRead = readJournal;
  j->methods.xWrite = writeJournal;
  f->pMethods = &j->methods;
}

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_vfs* files = machineFiles();
  if (!(flags & SQLITE_OPEN_MAIN_JOURNAL)) return files->xOpen(files, name, file, flags, outFlags);
  int rc = SQLITE_CANTOPEN;
  if ((flags & SQLITE_OPEN_CREATE) && folderEntryMadeLasting(name) && isFile(name))
    rc = files->xOpen(files, name, file, flags & ~SQLITE_OPEN_CREATE, outFlags);
  // Not there (deleted meanwhile by another program's commit): made anew as
  // the engine does.
  if (rc != SQLITE_OK) rc = files->xOpen(files, name, file, flags, outFlags);
  if (rc == SQLITE_OK && file->pMethods) followJournal(file);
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
