#include "care/setupdatabases.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "care/careerror.h"
#include "care/setupini.h"
#include "care/setupmenu.h"
#include "care/setupregistry.h"
#include "common/conversionmark.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/msgbox.h"

namespace care {
namespace {

using namespace platform;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Copies the bytes of `from` into the open descriptor; false on any failure.
bool copyInto(const QString& from, int fd) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return false;
  char buffer[1 << 16];
  for (;;) {
    const qint64 n = source.read(buffer, sizeof buffer);
    if (n < 0) return false;
    if (n == 0) break;
    for (qint64 done = 0; done < n;) {
      const ssize_t w = ::write(fd, buffer + done, size_t(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += w;
    }
  }
  return ::fsync(fd) == 0;
}

// The copies a run stopped before its rename left under the temporary
// names `prefix` and six characters: never data, each as large as a
// database, and every backup would carry them.
void removeUnfinishedCopies(const QString& folder, const QString& prefix) {
  for (const QFileInfo& left : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
    if (left.fileName().startsWith(prefix) && left.fileName().size() == prefix.size() + 6 && !left.isSymLink())
      QFile::remove(left.filePath());
}

// A journal left beside an old database belongs to it, never to its successor.
void removeJournals(const QString& database) {
  for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(database + suffix);
}

void clearFiles(const QString& folder) {
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!QFile::remove(file.filePath())) throw CareError::accessError(file.filePath());
  }
}

void copyFileOver(const QString& from, const QString& to) {
  if (QFileInfo::exists(to) && !QFile::remove(to)) throw CareError::accessError(to);
  if (!QFile::copy(from, to)) throw CareError::accessError(to);
}

// The folder's content into `to`, sub-folders included, replacing files of
// the same name.
void copyTreeOver(const QString& from, const QString& to) {
  if (!QFileInfo(from).isDir()) throw CareError::pathNotFound(from);
  const QDir root(from);
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo entry(it.next());
    const QString target = to + "/" + root.relativeFilePath(entry.filePath());
    if (entry.isDir()) {
      if (!makeOwnerFolders(target)) throw CareError::pathNotFound(target);
    } else {
      copyFileOver(entry.filePath(), target);
    }
  }
}

void makeDatabases(const SetupFolders& folders) {
  const QString& data = folders.data;
  replaceFileFrom(folders.program + "/" + kMainTemplate, data + "/dolka5.mdb");
  replaceFileFrom(folders.program + "/" + kScheduleTemplate, data + "/dolka5yot.mdb");
  replaceFileFrom(folders.program + "/" + kReadme, data + "/Ver53.txt");
  replaceFileFrom(folders.program + "/" + kReadme, data + "/" + kReadme);
  clearFiles(folders.picture());
  // New databases hold nothing of a conversion that stopped half-way.
  common::clearConversionMark();
}

}  // namespace

void replaceFileFrom(const QString& source, const QString& target) {
  if (!QFileInfo(source).isFile()) throw CareError::fileNotFound(source);
  const QFileInfo targetInfo(target);
  const QString tempPrefix = "." + targetInfo.fileName() + ".new-";
  removeUnfinishedCopies(targetInfo.absolutePath(), tempPrefix);
  QByteArray temp = native(targetInfo.absolutePath() + "/" + tempPrefix + "XXXXXX");
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) throw CareError::pathNotFound(targetInfo.absolutePath());
  const bool copied = copyInto(source, fd);
  ::close(fd);
  if (copied) {
    removeJournals(target);
    if (std::rename(temp.constData(), native(target).constData()) == 0) return;
  }
  ::unlink(temp.constData());
  throw CareError::accessError(target);
}

bool Db_Makep(const SetupContext& context) {
  try {
    makeDatabases(context.folders);
  } catch (const CareError& e) {
    if (e.number == 53)
      msgBox(QStringLiteral("データベースが作成できません。\r再インストールをして下さい。"), mb::Critical,
             QStringLiteral("データベース作成"));
    else
      showProcedureError(QStringLiteral("Db_Makep"), e);
    return false;
  }
  if (!Ini_MakeP(context)) return false;
  try {
    recordSetupDone(context);
  } catch (const CareError& e) {
    showProcedureError(QStringLiteral("Db_Makep"), e);
    return false;
  }
  return true;
}

QString datedCopyFolder(const SetupFolders& folders, const QDateTime& when) {
  return folders.backup + "/old_data/" + when.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

bool Set_DBDelP(const SetupFolders& folders) {
  try {
    if (!QFileInfo(folders.data).isDir()) throw CareError::pathNotFound(folders.data);
    const QString copy = datedCopyFolder(folders, platform::now());
    if (!makeOwnerFolders(copy)) throw CareError::pathNotFound(copy);
    copyTreeOver(folders.data, copy);
    return true;
  } catch (const CareError& e) {
    showProcedureError(QStringLiteral("Set_DBDelP"), e);
    return false;
  }
}

bool removeInstallation(const SetupFolders& folders, const std::function<void(bool)>& busy) {
  msgBox(QStringLiteral("削除ファイルをチェックします。\r\n\r\n処理には、数分必要です。"), mb::Information,
         QStringLiteral("ＤＢ削除"));
  if (busy) busy(true);
  Set_DBDelP(folders);
  if (busy) busy(false);
  if (msgBox(QStringLiteral("データベースと登録情報を削除しますか？"), mb::Information | mb::YesNo, kSetupTitle) != mb::Yes)
    return false;
  try {
    const bool alreadyRemoved = setupSetting(RegKey::AppPath).trimmed().isEmpty();
    if (alreadyRemoved) msgBox(QStringLiteral("削除済です。"), mb::Critical, kSetupTitle);
    Reg_DelP();
    Menu_DelP();
    if (!alreadyRemoved) msgBox(QStringLiteral("削除されました。"), mb::Critical, kSetupTitle);
  } catch (const CareError& e) {
    showProcedureError(QStringLiteral("削除_Click"), e);
  }
  return true;
}

}  // namespace care
