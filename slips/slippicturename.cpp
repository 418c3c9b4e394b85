/*
 * Builds a staged picture's file name from the slip number, a time stamp and the chosen file's
 * suffix, and refuses chosen paths that are too short or end in gif.
 */
#include "slips/slippicturename.h"

namespace slips {

QString pictureSuffix(const QString& chosenPath) {
  const QString fileName = chosenPath.mid(chosenPath.lastIndexOf('/') + 1);
  // The first dot counts, so "car.tar.jpg" gives ".tar.jpg"; a name with no dot gives no suffix.
  const qsizetype dot = fileName.indexOf('.');
  return dot < 0 ? QString() : fileName.mid(dot);
}

QString pictureFileName(const QString& slipNumber, const QDateTime& at, const QString& chosenPath) {
  return slipNumber + '_' + at.toString(QStringLiteral("yyMMddHHmmss")) + pictureSuffix(chosenPath);
}

std::optional<QString> pictureRefusal(const QString& chosenPath) {
  if (chosenPath.size() <= 4) return kPictureTooShort;
  // Only the path's last three characters are compared, in any case, so "a.GIF" is refused.
  if (chosenPath.right(3).compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0)
    return kPictureGifRefused;
  return std::nullopt;
}

bool isPlainFileName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  return !name.contains('/') && !name.contains('\\') && !name.contains(QChar(0));
}

}  // namespace slips
