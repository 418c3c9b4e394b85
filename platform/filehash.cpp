/*
 * Hashes a file or bytes with SHA-256, hex-encoded by QByteArray::toHex, and checks text for that
 * form.
 */
#include "platform/filehash.h"

#include <QCryptographicHash>
#include <QFile>

namespace platform {

QString sha256OfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  // A read that fails partway also gives the empty string, not a partial hash.
  if (!hash.addData(&file)) return QString();
  return QString::fromLatin1(hash.result().toHex());
}

QString sha256OfBytes(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool isSha256Text(const QString& text) {
  if (text.size() != 64) return false;
  for (const QChar c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7f) return false;
  return true;
}

}  // namespace platform
