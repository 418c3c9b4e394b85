#pragma once
// The name of a slip's vehicle picture file and the checks on a chosen file.
//
// A picture file is named by the slip number, "_", the moment of choosing as
// yyMMddHHmmss and the chosen file's own suffix: its file name from the first
// "." to the end (car.jpg → ".jpg", car.photo.jpg → ".photo.jpg", a name
// without "." → nothing). Dots in the folders of the chosen path never count.
#include <QDateTime>
#include <QString>
#include <optional>

namespace slips {

inline const QString kPictureTooShort = QStringLiteral("ファイル名が４文字以内です。");
inline const QString kPictureGifRefused = QStringLiteral("GIF画像は対応していません。");

// The suffix of the chosen file, from the first "." of its file name.
QString pictureSuffix(const QString& chosenPath);

// The file name for a picture chosen for `slipNumber` at `at`.
QString pictureFileName(const QString& slipNumber, const QDateTime& at, const QString& chosenPath);

// The message that refuses a chosen path: four characters or fewer, or a GIF
// file (the path ends in "gif" in any case). Nothing when it may be used.
std::optional<QString> pictureRefusal(const QString& chosenPath);

// A bare file name that can be joined to a folder: not empty, no "/" or "\",
// no NUL, not "." or "..". Names read from the database pass this before
// they name a file.
bool isPlainFileName(const QString& name);

}  // namespace slips
