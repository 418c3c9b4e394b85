#pragma once
// Vehicle picture files, as every screen that keeps pictures names, checks,
// copies and deletes them.
//
// A picture file is named by the record's number, "_", the moment of choosing
// as yyMMddHHmmss and the chosen file's own suffix: its file name from the
// first "." to the end (car.jpg → ".jpg", car.photo.jpg → ".photo.jpg", a
// name without "." → nothing). Dots in the folders of the chosen path never
// count.
//
// A picture never takes the name of a file already there: the moment steps
// on by a second until the name is free, and the copy is created only where
// nothing lies.
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace common {

// A failed file step, with the classic error number its box shows
// (7 out of memory, 53 file not found, 58 file already exists, 61 disk full,
// 75 path/file access error, 76 path not found, 481 invalid picture).
struct PictureFileError {
  int number;
  QString description;

  static PictureFileError fileNotFound();
  static PictureFileError fileExists();
  static PictureFileError diskFull();
  static PictureFileError accessError();
  static PictureFileError pathNotFound();
  static PictureFileError invalidPicture();
  // A sound picture of `size` pixels too large to be read.
  static PictureFileError tooLarge(QSize size);
};

// Why the picture file `path` could not be read: not there, too large (with
// its size), else not a picture.
PictureFileError unreadablePicture(const QString& path);

inline const QString kPictureTooShort = QStringLiteral("ファイル名が４文字以内です。");
inline const QString kPictureGifRefused = QStringLiteral("GIF画像は対応していません。");

// The suffix of the chosen file, from the first "." of its file name.
QString pictureSuffix(const QString& chosenPath);

// The file name for a picture chosen for record `number` at `at`.
QString pictureFileName(const QString& number, const QDateTime& at, const QString& chosenPath);

// The file name for a picture chosen for record `number` at `at` that none of
// `folders` holds yet (no file, folder or link of that name, even a link
// leading nowhere): while the name is taken the time steps on by a second.
// Two pictures of one number within a second, or a number given again, so
// never share a name. Folders not set are passed over.
QString freePictureFileName(const QString& number, QDateTime at, const QString& chosenPath,
                            const QStringList& folders);

// The moment a picture file name of record `number` holds; invalid when the
// name holds none.
QDateTime pictureTimeOf(const QString& number, const QString& name);

// Something, even a link leading nowhere, lies at `path`.
bool pathTaken(const QString& path);

// The message that refuses a chosen path: four characters or fewer, or a GIF
// file (the path ends in "gif" in any case, blanks after it not counted).
// Nothing when it may be used.
std::optional<QString> pictureRefusal(const QString& chosenPath);

// A bare file name that can be joined to a folder: not empty, no "/" or "\",
// no NUL, not "." or "..". Names read from the database pass this before
// they name a file.
bool isPlainFileName(const QString& name);

// The picture folder (PicPath) without a trailing "/"; empty when not set.
QString pictureFolder();

// `folder`/`name`; empty when the folder is not set or the name is not a
// plain file name.
QString fileInFolder(const QString& folder, const QString& name);

// Copies `source` to `target` as a new file. A target that exists (a file,
// a folder, a link even leading nowhere) is never replaced: the copy is
// written under a hidden name of its own beside `target` and put at
// `target` whole, only where nothing lies at that moment, and otherwise
// fileExists() is thrown. A copy that fails part way is removed; one cut
// short by a kill lies only under its hidden name.
// Throws PictureFileError.
void copyToNewFile(const QString& source, const QString& target);

// Both files exist and hold the same bytes.
bool sameContent(const QString& a, const QString& b);

// The file lies in the data folder, the picture folder or the program folder
// (also through a link).
bool isInSystemFolder(const QString& file);

// The chosen source of a picture may be deleted once `copy` holds the same
// bytes, and never when it is one of the system's own files.
bool chosenSourceMayGo(const QString& chosen, const QString& copy);

// Deletes the chosen source file (F_delp): a file that is gone already is
// passed over; a failure shows the "F_delp ﾌﾟﾛｼｰｼﾞｬｰ" box. Ask
// chosenSourceMayGo() first.
void deleteChosenSource(const QString& chosen);

}  // namespace common
