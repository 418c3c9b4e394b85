#include "platform/dbjournal.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

// A commit through the engine's rollback journal waits for the disk four
// times: the journal, its header, the database, and, the journal being made
// anew for each commit and deleted after it, its new folder entry, made
// lasting by a wait on the folder; with the file system's own log of the
// file made and deleted, about a third of a commit's time. Kept between
// commits, only its header is wiped at the end (the engine's "persist"
// journal mode), a cheaper fourth wait, and the file layer below saves the
// rest:
// - the engine waits on the folder each time it opens the journal, as if it
//   had just made it; a journal that is already there, and whose folder entry
//   this program has made lasting once, is opened without asking to make it,
//   which tells the engine no folder wait is needed;
// - the journal holds the pages as they were before the commit (a password
//   before its hash, a deleted customer): as the commit lets go of its write
//   lock, its header wiped, what it wrote into the journal is overwritten
//   with zeros, without a wait for the disk. Not later: once the lock is let
//   go, another program's commit may write into the same journal what rolls
//   it back. A journal whose header is not wiped (a commit that did not end)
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

// What this program knows of each journal, by name: whether the engine has
// made its folder entry lasting (the first open of each asks to make it as
// the engine does, and the engine waits on the folder at the first wait for
// that journal), and whether a wipe of this program has gone over it whole.
struct KnownJournal {
  bool folderEntryLasting = false;
  bool wipedWhole = false;
};

std::mutex knownMutex;
std::map<std::string, KnownJournal>& knownJournals() {
  static std::map<std::string, KnownJournal> known;
  return known;
}

// `f` on what is known of the journal, under the one lock.
template <class F>
auto withKnown(const char* journal, F f) {
  const std::lock_guard lock(knownMutex);
  return f(knownJournals()[journal]);
}

bool folderEntryLasting(const char* journal) {
  return withKnown(journal, [](const KnownJournal& k) { return k.folderEntryLasting; });
}

void madeLasting(const char* journal) {
  withKnown(journal, [](KnownJournal& k) { k.folderEntryLasting = true; });
}

// True the first time for each journal in this program: its first wipe goes
// over it whole. A commit cut short after its header was wiped (a kill, a
// power cut before the zeros reached the disk) left its pages there, where
// the engine never looks again and later commits overwrite only as far as
// they reach.
bool firstWipe(const char* journal) {
  return withKnown(journal, [](KnownJournal& k) { return !std::exchange(k.wipedWhole, true); });
}

// A journal deleted (by a connection that makes and deletes its own) is made
// anew, with a folder entry of its own.
int deleteFile(sqlite3_vfs*, const char* name, int syncFolder) {
  if (name) withKnown(name, [](KnownJournal& k) { k.folderEntryLasting = false; });
  sqlite3_vfs* files = machineFiles();
  return files->xDelete(files, name, syncFolder);
}

// A file opened through this layer: the file methods of the layer below, but
// for those followed here. The file's methods lead to it.
struct Followed {
  sqlite3_io_methods methods;
  const sqlite3_io_methods* below = nullptr;
};

template <class File>
File& followed(const sqlite3_file* f) {
  return static_cast<File&>(*const_cast<Followed*>(reinterpret_cast<const Followed*>(f->pMethods)));
}

template <class File>
File& follow(sqlite3_file* f, std::unique_ptr<File> file) {
  file->below = f->pMethods;
  file->methods = *f->pMethods;
  f->pMethods = &file->methods;
  return *file.release();
}

template <class File>
int closeFollowed(sqlite3_file* f) {
  const std::unique_ptr<File> file(&followed<File>(f));
  f->pMethods = file->below;
  return file->below->xClose(f);
}

struct OpenJournal;

// An open database: the lock it holds, and its journal while that is open.
struct OpenDatabase : Followed {
  sqlite3_filename name = nullptr;
  int lock = SQLITE_LOCK_NONE;
  OpenJournal* journal = nullptr;
};

// An open journal: its database, and how far its commit read and wrote it.
struct OpenJournal : Followed {
  sqlite3_file* file = nullptr;
  const char* name = nullptr;
  bool asked = false;  // opened asking to make it: the engine waits on the folder at its first wait
  bool rollback = false;  // opened to roll back a commit that did not end
  OpenDatabase* database = nullptr;
  sqlite3_int64 reached = 0;
};

// The databases open through this layer, by the name the engine opened each
// with; a journal's name leads to its database's.
std::mutex openMutex;
std::map<sqlite3_filename, OpenDatabase*>& openDatabases() {
  static std::map<sqlite3_filename, OpenDatabase*> open;
  return open;
}

// A journal whose commit ended (its header wiped) is overwritten with zeros
// as far as its commit wrote it: beyond lie only zeros of the commits before.
// One left by a commit that did not end, rolled back, is overwritten whole:
// past the pages the commit had made ready lie pages it had yet to; and so
// is each journal the first time this program wipes it (firstWipe).
void wipeEnded(const OpenJournal& j) {
  sqlite3_file* f = j.file;
  sqlite3_int64 size = 0;
  if (j.below->xFileSize(f, &size) != SQLITE_OK || size <= 0) return;
  char header[8];
  if (j.below->xRead(f, header, sizeof header, 0) != SQLITE_OK) return;
  if (std::any_of(std::begin(header), std::end(header), [](char c) { return c != 0; })) return;
  static const char zeros[64 * 1024] = {};
  const sqlite3_int64 end = j.rollback || firstWipe(j.name) ? size : std::min(size, j.reached);
  for (sqlite3_int64 at = 0; at < end; at += sqlite3_int64(sizeof zeros))
    if (j.below->xWrite(f, zeros, int(std::min<sqlite3_int64>(sizeof zeros, end - at)), at) != SQLITE_OK) return;
}

// Whether the database holds more than a reader's lock: a commit of its own
// is under way or ending, and no other can be.
bool writing(const OpenDatabase* d) { return d && d->lock > SQLITE_LOCK_SHARED; }

int lockDatabase(sqlite3_file* f, int level) {
  OpenDatabase& d = followed<OpenDatabase>(f);
  const int rc = d.below->xLock(f, level);
  if (rc == SQLITE_OK) d.lock = std::max(d.lock, level);
  return rc;
}

// A commit, or its rollback, ends by letting go of the write lock: its
// journal is wiped just before.
int unlockDatabase(sqlite3_file* f, int level) {
  OpenDatabase& d = followed<OpenDatabase>(f);
  if (d.journal && writing(&d) && level <= SQLITE_LOCK_SHARED) wipeEnded(*d.journal);
  const int rc = d.below->xUnlock(f, level);
  if (rc == SQLITE_OK) d.lock = std::min(d.lock, level);
  return rc;
}

int closeDatabase(sqlite3_file* f) {
  OpenDatabase& d = followed<OpenDatabase>(f);
  {
    const std::lock_guard lock(openMutex);
    openDatabases().erase(d.name);
  }
  if (d.journal) d.journal->database = nullptr;
  return closeFollowed<OpenDatabase>(f);
}

int readJournal(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  OpenJournal& j = followed<OpenJournal>(f);
  j.reached = std::max(j.reached, offset + amount);
  return j.below->xRead(f, data, amount, offset);
}

int writeJournal(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  OpenJournal& j = followed<OpenJournal>(f);
  j.reached = std::max(j.reached, offset + amount);
  return j.below->xWrite(f, data, amount, offset);
}

int syncJournal(sqlite3_file* f, int flags) {
  OpenJournal& j = followed<OpenJournal>(f);
  const int rc = j.below->xSync(f, flags);
  if (rc == SQLITE_OK && j.asked) {
    madeLasting(j.name);
    j.asked = false;
  }
  return rc;
}

// Closed within its commit (one that failed, its lock still held), a journal
// whose header is wiped is wiped there and then; closed after, it was wiped
// as its commit ended.
int closeJournal(sqlite3_file* f) {
  OpenJournal& j = followed<OpenJournal>(f);
  if (j.database) {
    if (writing(j.database)) wipeEnded(j);
    j.database->journal = nullptr;
  }
  return closeFollowed<OpenJournal>(f);
}

void followDatabase(sqlite3_file* f, sqlite3_filename name) {
  auto d = std::make_unique<OpenDatabase>();
  d->name = name;
  OpenDatabase& database = follow(f, std::move(d));
  database.methods.xLock = lockDatabase;
  database.methods.xUnlock = unlockDatabase;
  database.methods.xClose = closeDatabase;
  const std::lock_guard lock(openMutex);
  openDatabases()[name] = &database;
}

void followJournal(sqlite3_file* f, sqlite3_filename name, int flags, bool asked) {
  auto j = std::make_unique<OpenJournal>();
  j->file = f;
  j->name = name;
  j->asked = asked;
  // The engine opens a journal to write without asking to make it only to
  // roll it back.
  j->rollback = !(flags & (SQLITE_OPEN_CREATE | SQLITE_OPEN_READONLY));
  OpenJournal& journal = follow(f, std::move(j));
  journal.methods.xRead = readJournal;
  journal.methods.xWrite = writeJournal;
  journal.methods.xSync = syncJournal;
  journal.methods.xClose = closeJournal;
  const std::lock_guard lock(openMutex);
  const auto database = openDatabases().find(sqlite3_filename_database(name));
  if (database == openDatabases().end()) return;
  journal.database = database->second;
  database->second->journal = &journal;
}

int openJournal(sqlite3_vfs* files, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  int rc = SQLITE_CANTOPEN;
  if ((flags & SQLITE_OPEN_CREATE) && folderEntryLasting(name) && isFile(name))
    rc = files->xOpen(files, name, file, flags & ~SQLITE_OPEN_CREATE, outFlags);
  // Not there (deleted meanwhile by another program's commit): made anew as
  // the engine does.
  const bool asked = rc != SQLITE_OK && (flags & SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK) rc = files->xOpen(files, name, file, flags, outFlags);
  if (rc == SQLITE_OK && file->pMethods) followJournal(file, name, flags, asked);
  return rc;
}

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_vfs* files = machineFiles();
  if (name && (flags & SQLITE_OPEN_MAIN_JOURNAL)) return openJournal(files, name, file, flags, outFlags);
  const int rc = files->xOpen(files, name, file, flags, outFlags);
  if (rc == SQLITE_OK && name && (flags & SQLITE_OPEN_MAIN_DB) && file->pMethods) followDatabase(file, name);
  return rc;
}

sqlite3_vfs* keptJournalLayer() {
  static sqlite3_vfs* layer = [] {
    static sqlite3_vfs kept = *machineFiles();
    kept.zName = "dolka-kept-journal";
    kept.pNext = nullptr;
    kept.xOpen = openFile;
    kept.xDelete = deleteFile;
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
