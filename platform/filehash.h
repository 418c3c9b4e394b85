#pragma once
// The SHA-256 of a file or of bytes, as 64 lower-case hexadecimal digits.
#include <QByteArray>
#include <QString>

namespace platform {

// Empty when the file cannot be read.
QString sha256OfFile(const QString& path);
QString sha256OfBytes(const QByteArray& bytes);

// True for 64 hexadecimal digits (either case).
bool isSha256Text(const QString& text);

}  // namespace platform
