#include "slips/slippicturefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "platform/process.h"
#include "slips/slippicturename.h"

namespace slips {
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

}  // namespace

SlipPictureError SlipPictureError::fileNotFound() {
  return {53, QStringLiteral("ファイルが見つかりません。")};
}
SlipPictureError SlipPictureError::accessError() {
  return {75, QStringLiteral("パス名が無効です。")};
}
SlipPictureError SlipPictureError::pathNotFound() {
  return {76, QStringLiteral("パスが見つかりません。")};
}
SlipPictureError SlipPictureError::invalidPicture() {
  return {481, QStringLiteral("ピクチャが不正です。")};
}

QString pictureFolder() { return withoutTrailingSlash(common::dbModule().PicPath); }
QString stagingFolder() { return withoutTrailingSlash(common::regGet("BackupTmpPath")); }

QString fileInFolder(const QString& folder, const QString& name) {
  if (folder.isEmpty() || !isPlainFileName(name)) return QString();
  return folder + '/' + name;
}

QString locatePictureFile(const QString& name) {
  for (const QString& folder : {pictureFolder(), stagingFolder()}) {
    const QString file = fileInFolder(folder, name);
    if (!file.isEmpty() && QFileInfo(file).isFile()) return file;
  }
  return QString();
}

void copyReplacing(const QString& source, const QString& target) {
  const QFileInfo from(source);
  if (!from.isFile()) throw SlipPictureError::fileNotFound();
  const QFileInfo to(target);
  if (!to.absoluteDir().exists()) throw SlipPictureError::pathNotFound();
  if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath()) return;

  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) throw SlipPictureError::accessError();
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) throw SlipPictureError::accessError();
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(1 << 16);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
      throw SlipPictureError::accessError();
    if (out.write(chunk) != chunk.size()) throw SlipPictureError::accessError();
  }
  if (!out.commit()) throw SlipPictureError::accessError();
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
  for (const QString& folder :
       {common::regGet("AppDatPath"), pictureFolder(), platform::programFolder()}) {
    const QString root = canonicalFolder(folder);
    if (isBelow(located, root) || isBelow(target, root)) return true;
  }
  return false;
}

}  // namespace slips
