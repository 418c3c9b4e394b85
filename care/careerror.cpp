/*
 * Builds CareError values, each pairing a classic error number with a message followed by the path
 * in native separators; the two showProcedureError overloads pass the number and description on to
 * the common error box.
 */
#include "care/careerror.h"

#include "common/procerror.h"

#include <QDir>

#include "platform/ioerror.h"
#include "platform/msgbox.h"

#include <cerrno>

namespace care {
namespace {
QString withPath(const QString& text, const QString& path) {
  return text + " " + QDir::toNativeSeparators(path);
}
}  // namespace

CareError CareError::fileNotFound(const QString& path) {
  return {53, withPath("ファイルが見つかりません。", path)};
}
CareError CareError::fileExists(const QString& path) {
  return {58, withPath("既に同名のファイルが存在しています。", path)};
}
CareError CareError::accessError(const QString& path) {
  return {75, withPath("パス名が無効です。", path)};
}
CareError CareError::pathNotFound(const QString& path) {
  return {76, withPath("パスが見つかりません。", path)};
}
CareError CareError::writeFailed(const QString& path, int code) {
  // A code of 0 carries no reason, so the plain access error (75) is used instead of an errno
  // text.
  if (code == 0) return accessError(path);
  // A disk-space code gives 61 and any other errno gives 75. For example, ENOSPC gives 61 and
  // EACCES gives 75; either way the errno text follows "書き込めません。".
  return {code == ENOSPC || code == EDQUOT ? kDiskFull : 75, withPath("書き込めません。" + platform::ioErrorText(code), path)};
}
CareError CareError::readFailed(const QString& path, int code) {
  if (code == 0) return accessError(path);
  return {75, withPath("読み込めません。" + platform::ioErrorText(code), path)};
}
CareError CareError::folderRefused(const QString& reason, const QString& path) { return {75, withPath(reason, path)}; }

void showProcedureError(const QString& procedure, const CareError& error) {
  common::showProcedureError(procedure, error.number, error.description);
}

void showProcedureError(const QString& procedure, const QString& step, const CareError& error, int icon) {
  common::showProcedureError(procedure, step, error.number, error.description, icon);
}

}  // namespace care
