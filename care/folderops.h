#pragma once
// File and folder steps of backup and restore. Each throws CareError.
#include <QByteArray>
#include <QString>

namespace care {

// What a copy takes: every entry (links as what they point to), or only
// regular files and folders (no links, pipes or devices).
enum class Entries { All, RegularOnly };
// What a copy does with a file of the same name already in the target.
enum class Existing { Refused, Replaced };

// Deletes the files directly inside `folder` (read-only ones too), leaving
// its subfolders; 76 when the folder is missing.
void deleteFiles(const QString& folder);

// Deletes everything inside `folder` (read-only files too) but the entry
// named `sparing`, if any; a missing folder counts as empty.
void clearFolder(const QString& folder, const QString& sparing = {});

// Renames a file; 53 when `from` is missing, 58 when `to` exists.
void renameKeeping(const QString& from, const QString& to);
// Renames a file over `to` in one step.
void renameReplacing(const QString& from, const QString& to);

// Replaces the file at `path` with `bytes` whole (platform::replaceFile);
// CareError::writeFailed when it could not be written.
void replaceWholeFile(const QString& path, const QByteArray& bytes);

// Hard-links `from` as `to` where the file system allows, else copies it.
void linkOrCopyFile(const QString& from, const QString& to);
// Copies the files directly inside `from` into `to` (no subfolders). A
// folder or file of `from` that cannot be read fails the copy with
// CareError::readFailed naming it (never a copy that leaves it out).
void copyFiles(const QString& from, const QString& to, Entries entries = Entries::All);
// Copies a folder with its content; with `link`, files are hard-linked
// where the file system allows (the source is about to be dropped, or is
// never written again).
void copyTree(const QString& from, const QString& to, bool link, Entries entries = Entries::All,
              Existing existing = Existing::Refused);

// Forces every file and folder inside `folder`, and the folder itself last,
// onto the disk: a copy renamed into place afterwards is whole there also
// after a power cut. CareError::writeFailed when the disk refuses (a
// network disk may say only now that it had no room).
void syncTree(const QString& folder);
// Forces the folder's own entries (names added, renamed or removed) onto
// the disk; throws as syncTree.
void syncFolder(const QString& folder);
// Forces one file's bytes onto the disk; throws as syncTree.
void syncFile(const QString& path);

// Swaps two folders of one file system in one step, so that every moment
// either name holds a complete folder.
void exchangeFolders(const QString& a, const QString& b);

}  // namespace care
