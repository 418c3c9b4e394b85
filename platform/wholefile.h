#pragma once
// Files replaced whole: written under a temporary name beside the file and
// renamed over it only once every byte was taken. A QSaveFile written
// through its buffer commits a file cut short when the disk fills up during
// its flush; the writes here go unbuffered, and a short one fails.
#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace platform {

// Replaces the file at `path` with `bytes`; `permissions`, when given, are
// the new file's from its first byte. 0 when done, else the errno of the
// failure (EIO when the call left none); the old file is then as it was.
int replaceFile(const QString& path, const QByteArray& bytes,
                std::optional<QFileDevice::Permissions> permissions = std::nullopt);

}  // namespace platform
