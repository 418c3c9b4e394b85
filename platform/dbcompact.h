#pragma once
// Compaction of a database file. The compacted copy is written to
// "tmpdat.mdb" in the file's folder and then renamed over the file in one
// step, so that whenever the process stops, a complete database (the old one
// or the compacted one) lies under the file's name. A "tmpdat.mdb" left over
// by an interrupted compaction is removed first; when the database itself is
// missing and a sound leftover copy exists, that copy is put in its place.
#include <QString>

#include <functional>

namespace platform {

QString compactionTempName();  // "tmpdat.mdb"

// Compacts the database at `path`; needs it free of other users (3045
// otherwise). Throws DbError.
void compactDatabase(const QString& path);

// Writes a copy of the database at `path` to the new file `target`, created
// owner-only: the file's bytes as they stood at one commit, read inside a
// read transaction so that no writer of any process can commit meanwhile.
// A copy made while another program writes is therefore whole. The copy is
// a working file: it is not forced to the disk. Throws DbError (3045 while
// the file is held exclusively elsewhere).
void snapshotDatabase(const QString& path, const QString& target);

// For tests: called at each step of a compaction, in this order.
enum class CompactStep { LeftoverHandled, Locked, CopyWritten, CopySynced, Renamed, Done };
void setCompactionHook(std::function<void(CompactStep)> hook);

}  // namespace platform
