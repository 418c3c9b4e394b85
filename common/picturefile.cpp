#include "common/picturefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>


#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/procerror.h"
#include "platform/picture.h"
#include "platform/process.h"
#include "platform/wholefile.h"

namespace common {
namespace {

QString withoutTrailingSlash(QString folder) {
  while (folder.endsWith('/')) folder.chop(1);
  return folder;
}

// The folder's real location; empty when it is not set or not there.
QString canonicalFolder(const QString& folder) {
  if (withoutTrailingSlash(folder).isEmpty()) return QString();
  return QFileInfo(folder).canonicalFilePath();
}

bool isBelow(const QString& canonicalPath, const QString& canonicalRoot) {
  return !canonicalPath.isEmpty() && !canonicalRoot.isEmpty() &&
         canonicalPath.startsWith(withoutTrailingSlash(canonicalRoot) + '/');
}

// A write into the target's folder failed: a full disk is told as such.
// Read right after the failing call, while errno still holds its reason.
PictureFileError writeFailure() {
  return errno == ENOSPC || errno == EDQUOT ? PictureFileError::diskFull()
                                            : PictureFileError::accessError();
}

}  // namespace

PictureFileError PictureFileError::fileNotFound() {
  return {53, QStringLiteral("ファイルが見つかりません。")};
}
PictureFileError PictureFileError::fileExists() {
  return {58, QStringLiteral("既に同名のファイルが存在しています。")};
}
PictureFileError PictureFileError::diskFull() {
  return {61, QStringLiteral("ディスクの空き容量が不足しています。")};
}
PictureFileError PictureFileError::accessError() {
  return {75, QStringLiteral("パス名が無効です。")};
}
PictureFileError PictureFileError::pathNotFound() {
  return {76, QStringLiteral("パスが見つかりません。")};
}
PictureFileError PictureFileError::invalidPicture() {
  return {481, QStringLiteral("ピクチャが不正です。")};
}
PictureFileError PictureFileError::tooLarge(QSize size) {
  return {7, QStringLiteral("画像が大きすぎて読み込めません（%1 × %2 ピクセル）。")
                 .arg(size.width())
                 .arg(size.height())};
}

PictureFileError unreadablePicture(const QString& path) {
  if (!QFileInfo(path).isFile()) return PictureFileError::fileNotFound();
  const QSize size = platform::pictureTooLargeToRead(path);
  return size.isValid() ? PictureFileError::tooLarge(size) : PictureFileError::invalidPicture();
}

QString pictureSuffix(const QString& chosenPath) {
  const QString fileName = chosenPath.mid(chosenPath.lastIndexOf('/') + 1);
  const qsizetype dot = fileName.indexOf('.');
  return dot < 0 ? QString() : fileName.mid(dot);
}

QString pictureFileName(const QString& number, const QDateTime& at, const QString& chosenPath) {
  return number + '_' + at.toString(QStringLiteral("yyMMddHHmmss")) + pictureSuffix(chosenPath);
}

bool pathTaken(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

QString freePictureFileName(const QString& number, QDateTime at, const QString& chosenPath,
                            const QStringList& folders) {
  const auto taken = [&folders](const QString& name) {
    return std::any_of(folders.begin(), folders.end(), [&name](const QString& folder) {
      const QString path = fileInFolder(withoutTrailingSlash(folder), name);
      return !path.isEmpty() && pathTaken(path);
    });
  };
  QString name = pictureFileName(number, at, chosenPath);
  while (taken(name)) {
    at = at.addSecs(1);
    name = pictureFileName(number, at, chosenPath);
  }
  return name;
}

QDateTime pictureTimeOf(const QString& number, const QString& name) {
  if (!name.startsWith(number + '_')) return QDateTime();
  const QString stamp = name.mid(number.size() + 1, 12);
  if (stamp.size() != 12 || !std::all_of(stamp.begin(), stamp.end(), [](QChar c) { return c.isDigit(); }))
    return QDateTime();
  // The day and the time as written, never through the machine's zone, where
  // a time its clocks skip is no time at all.
  const QDate day = QDate::fromString(QStringLiteral("20") + stamp.left(6), QStringLiteral("yyyyMMdd"));
  const QTime time = QTime::fromString(stamp.mid(6), QStringLiteral("HHmmss"));
  return day.isValid() && time.isValid() ? QDateTime(day, time, Qt::UTC) : QDateTime();
}

std::optional<QString> pictureRefusal(const QString& chosenPath) {
  if (chosenPath.size() <= 4) return kPictureTooShort;
  // A blank at the end does not hide the kind of file.
  QString name = chosenPath;
  while (name.endsWith(' ')) name.chop(1);
  if (name.right(3).compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0)
    return kPictureGifRefused;
  return std::nullopt;
}

bool isPlainFileName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  return !name.contains('/') && !name.contains('\\') && !name.contains(QChar(0));
}

QString pictureFolder() { return withoutTrailingSlash(dbModule().PicPath); }

QString fileInFolder(const QString& folder, const QString& name) {
  if (folder.isEmpty() || !isPlainFileName(name)) return QString();
  return folder + '/' + name;
}

namespace {

// A new name beside `target` for the copy while it is written: hidden, never
// a picture's name (those begin with the record's number), never an existing
// entry's.
QString openCopyBeside(const QFileInfo& target, QFile& out) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = target.absolutePath() + QStringLiteral("/.copying-") + target.fileName() + '-' +
                         QString::number(QRandomGenerator::global()->generate64(), 36);
    out.setFileName(name);
    errno = 0;
    if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) return name;
    if (errno != EEXIST) throw writeFailure();
  }
  throw PictureFileError::accessError();
}

bool cannotDo(int error) { return error == EINVAL || error == ENOSYS || error == EPERM || error == EOPNOTSUPP; }

// Puts the written copy at `target`, never over a file, folder or link
// lying there. Where the file system cannot rename so, a hard link does the
// same and the copy's name goes; where it has no links either (a share
// mounted through FUSE), a plain rename after a look that nothing lies there.
void publishCopy(const QString& copy, const QString& target) {
  const QByteArray from = QFile::encodeName(copy), to = QFile::encodeName(target);
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return;
  if (errno == EEXIST) throw PictureFileError::fileExists();
  if (!cannotDo(errno)) throw writeFailure();
  if (::link(from.constData(), to.constData()) == 0) {
    QFile::remove(copy);
    return;
  }
  if (errno == EEXIST) throw PictureFileError::fileExists();
  if (!cannotDo(errno)) throw writeFailure();
  if (pathTaken(target)) throw PictureFileError::fileExists();
  if (::rename(from.constData(), to.constData()) != 0) throw writeFailure();
}

// Copies the whole of `in` (`size` bytes) into `out` and onto the disk;
// what fails is thrown as `fail` makes it.
template <class Fail>
void writeWhole(QFile& in, qint64 size, QFile& out, const Fail& fail) {
  qint64 written = 0;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(1 << 16);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) throw fail(PictureFileError::accessError());
    errno = 0;
    if (out.write(chunk) != chunk.size()) throw fail(writeFailure());
    written += chunk.size();
  }
  if (written != size) throw fail(PictureFileError::accessError());
  errno = 0;
  if (!platform::syncWritten(out)) throw fail(writeFailure());
}

// Where the file system can hold a file that has no name yet, the copy is
// written as one and named `target` only once it is whole and on the disk,
// never over an entry there: a program killed part way leaves nothing in the
// folder, under any name. False where the file system cannot (the copy is
// then made under a hidden name of its own), with `in` read from its start
// again.
bool copyUnnamed(QFile& in, qint64 size, const QFileInfo& to, const QString& target) {
  const int fd = ::open(QFile::encodeName(to.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (cannotDo(errno) || errno == EISDIR) return false;
    throw writeFailure();
  }
  QFile out;
  if (!out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw PictureFileError::accessError();
  }
  const auto fail = [&out](const PictureFileError& error) {
    out.close();
    return error;
  };
  writeWhole(in, size, out, fail);
  const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(fd);
  const QByteArray named = QFile::encodeName(target);
  if (::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, named.constData(), AT_SYMLINK_FOLLOW) != 0) {
    const int error = errno;
    out.close();
    if (error == EEXIST) throw PictureFileError::fileExists();
    if ((cannotDo(error) || error == ENOENT) && in.seek(0)) return false;
    errno = error;
    throw writeFailure();
  }
  if (const int error = platform::closeWritten(out)) {
    ::unlink(named.constData());
    errno = error;
    throw writeFailure();
  }
  return true;
}

}  // namespace

void copyToNewFile(const QString& source, const QString& target) {
  const QFileInfo from(source);
  if (!from.isFile()) throw PictureFileError::fileNotFound();
  const QFileInfo to(target);
  if (!to.absoluteDir().exists()) throw PictureFileError::pathNotFound();
  if (pathTaken(target)) throw PictureFileError::fileExists();

  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) throw PictureFileError::accessError();
  if (copyUnnamed(in, from.size(), to, target)) return;
  // Written under a name of its own and put at the picture's name only
  // whole, every write taken, the size that of the source, on the disk: a
  // program killed or a disk full part way never leaves a picture cut short
  // under a name a record or a car's picture list takes for its own. What
  // this copy created goes again when it fails.
  QFile out;
  const QString copy = openCopyBeside(to, out);
  const auto fail = [&out, &copy](const PictureFileError& error) {
    out.close();
    QFile::remove(copy);
    return error;
  };
  writeWhole(in, from.size(), out, fail);
  if (const int error = platform::closeWritten(out)) {
    errno = error;
    throw fail(writeFailure());
  }
  try {
    publishCopy(copy, target);
  } catch (const PictureFileError& error) {
    throw fail(error);
  }
}

bool sameContent(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  if (fa.size() != fb.size()) return false;
  while (!fa.atEnd()) {
    const QByteArray ca = fa.read(1 << 16);
    if (ca.isEmpty() || ca != fb.read(ca.size())) return false;
  }
  return fb.atEnd();
}

bool isInSystemFolder(const QString& file) {
  const QFileInfo info(file);
  // Where the entry itself lies, and where a link leads.
  const QString located =
      QFileInfo(info.absolutePath()).canonicalFilePath() + '/' + info.fileName();
  const QString target = info.canonicalFilePath();
  for (const QString& folder : {regGet(common::RegKey::AppDatPath), regGet(common::RegKey::PicturePath), pictureFolder(),
                                platform::programFolder()}) {
    const QString root = canonicalFolder(folder);
    if (isBelow(located, root) || isBelow(target, root)) return true;
  }
  return false;
}

bool chosenSourceMayGo(const QString& chosen, const QString& copy) {
  return !chosen.isEmpty() && !copy.isEmpty() && sameContent(chosen, copy) && !isInSystemFolder(chosen);
}

void deleteChosenSource(const QString& chosen) {
  if (chosen.isEmpty() || !QFileInfo::exists(chosen)) return;
  if (QFile::remove(chosen) || !QFileInfo::exists(chosen)) return;
  const PictureFileError error = PictureFileError::accessError();
  showProcedureError(QStringLiteral("F_delp"), error.number, error.description);
}

}  // namespace common
