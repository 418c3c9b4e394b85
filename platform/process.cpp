#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/filehash.h"
#include "platform/msgbox.h"

namespace platform {
namespace {

QString& folderOverride() {
  static QString value;
  return value;
}

// The running executable's folder, also before the application object exists.
QString ownFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
}

QProcessEnvironment environmentFor(WindowState state) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(kStartMinimisedVariable);
  if (state == WindowState::Minimised) env.insert(kStartMinimisedVariable, QStringLiteral("1"));
  return env;
}

// Whether users other than the owner may write to the file or folder (its
// link followed): by the others' bit, or by a group not the user's own.
bool othersMayWrite(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && st.st_gid != ::getegid());
}

// A link is judged by the file it leads to as well: whoever may replace
// files in that file's folder decides what the link starts.
bool exposed(const QString& programFile) {
  const QFileInfo file(programFile);
  if (othersMayWrite(programFile) || othersMayWrite(file.absolutePath())) return true;
  const QString real = file.canonicalFilePath();
  return !real.isEmpty() && othersMayWrite(QFileInfo(real).absolutePath());
}

void tellExposed(const QString& programFile) {
  msgBox(QStringLiteral("このプログラムは、ほかのユーザーが書き換えられるファイルまたはフォルダーにあるため、"
                        "起動しません。\r\n\r\n") +
             programFile +
             QStringLiteral("\r\n\r\nプログラムのファイルとフォルダーの書き込みの権限を確かめてください。"),
         mb::Exclamation);
}

}  // namespace

QString programFolder() {
  QString folder = folderOverride();
  if (folder.isEmpty()) folder = qEnvironmentVariable("DOLKA_PROGRAM_DIR");
  if (folder.isEmpty()) folder = ownFolder();
  return QDir::cleanPath(QDir(folder).absolutePath());
}

void setProgramFolder(const QString& folder) { folderOverride() = folder; }

bool isProgramKey(const QString& key) {
  return !key.isEmpty() && !key.contains(QLatin1Char('/')) && !key.contains(QLatin1String("..")) &&
         !key.contains(QChar(0)) && key != QLatin1String(".");
}

QString programPath(const QString& key) {
  if (!isProgramKey(key)) return QString();
  return programFolder() + QLatin1Char('/') + key;
}

StartResult startProgram(const QString& key, WindowState state) {
  const QString path = programPath(key);
  if (path.isEmpty()) return StartResult::BadKey;
  if (!QFileInfo(path).isFile()) return StartResult::NotFound;
  if (exposed(path)) {
    tellExposed(path);
    return StartResult::Exposed;
  }

  QProcess process;
  process.setProgram(path);
  process.setProcessEnvironment(environmentFor(state));
  // Detached: Qt forks twice, so the program is never our child to reap.
  return process.startDetached() ? StartResult::Started : StartResult::Failed;
}

StartResult startVerifiedFile(const QString& absolutePath, const QString& keptSha256) {
  const QFileInfo file(absolutePath);
  if (absolutePath.isEmpty() || !file.isAbsolute()) return StartResult::BadKey;
  if (file.isSymLink() || !file.isFile()) return StartResult::NotFound;
  if (!isSha256Text(keptSha256) || sha256OfFile(absolutePath) != keptSha256.toLower()) return StartResult::Failed;
  QProcess process;
  process.setProgram(file.absoluteFilePath());
  process.setProcessEnvironment(environmentFor(WindowState::Normal));
  return process.startDetached() ? StartResult::Started : StartResult::Failed;
}

}  // namespace platform
