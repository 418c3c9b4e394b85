#pragma once
// Files replaced whole: written under a temporary name beside the file and
// renamed over it only once every byte was taken. A QSaveFile written
// through its buffer commits a file cut short when the disk fills up during
// its flush; the writes here go unbuffered, and a short one fails.
#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

#include <optional>

namespace platform {

// Replaces the file at `path` with `bytes`; `permissions`, when given, are
// the new file's from its first byte. 0 when done, else the errno of the
// failure (EIO when the call left none); the old file is then as it was.
int replaceFile(const QString& path, const QByteArray& bytes,
                std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Commits a QSaveFile written unbuffered once its bytes are on the disk.
// QSaveFile's own commit syncs but takes no notice of a sync that failed,
// and a disk that tells of no room only then (a network disk) would have a
// file cut short renamed into place. False, with errno left, when the sync
// or the commit failed; the file is then not renamed.
bool commitWhole(QSaveFile& file);

// Puts what was written through `file` on the disk. False, with errno left,
// when the sync failed.
bool syncWritten(QFileDevice& file);

// Closes a file written through `file`: 0 when the disk took it, else the
// errno of the failure (EIO when the call left none). A disk that could not
// keep what it took (a network disk) may say so only when the file is closed.
int closeWritten(QFileDevice& file);

}  // namespace platform
