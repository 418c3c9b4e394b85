/*
 * Builds addresses in the maker's web folder and checks that a file name is plain enough to be
 * appended to one.
 */
#include "services/makerweb.h"

#include "common/frame_registry.h"

namespace services {

QString makerFileAddress(const QString& fileName) {
  QString folder = common::regGet(common::RegKey::WebOLDUrl).trimmed();
  if (!folder.endsWith('/')) folder += '/';
  return folder + QStringLiteral("53/fairu/") + fileName;
}

bool isPlainFileName(const QString& name, int maxLength) {
  if (name.isEmpty() || name.size() > maxLength || name.startsWith('.')) return false;
  for (const QChar c : name) {
    // QChar::isLetterOrNumber also accepts non-ASCII letters and digits, so the ASCII test comes
    // first: "ａ" is a letter but fails here.
    const bool ascii = c.unicode() < 0x80;
    if (!(ascii && (c.isLetterOrNumber() || c == '.' || c == '_' || c == '-'))) return false;
  }
  return true;
}

}  // namespace services
