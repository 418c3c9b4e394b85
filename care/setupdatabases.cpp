#include "care/setupdatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "care/careerror.h"
#include "care/exclusivedatabases.h"
#include "care/datasnapshot.h"
#include "care/folderops.h"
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
    if (isWorkingName(left.fileName(), prefix) && !left.isSymLink())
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

// The dated copy is built under a hidden working name of its own in
// "old_data" and takes its dated name only once it is whole and on the
// disk, so that a dated folder is always a complete copy of the data. What
// a run stopped meanwhile (a kill, a power cut) left under that name goes at
// the next copy; nothing else in "old_data" is touched.
const QString kUnfinishedCopyPrefix = QStringLiteral(".dolka53-old_data-");

// A second copy in the same second replaces the first's files of the same
// name and keeps its others, as a copy over it would: they are linked into
// the new copy first, and the first copy goes once the new one has its name.
void makeDatedCopy(const QString& data, const QString& copy) {
  if (!QFileInfo(data).isDir()) throw CareError::pathNotFound(data);
  const QString folder = QFileInfo(copy).absolutePath();
  if (!makeOwnerFolders(folder)) throw CareError::pathNotFound(folder);
  const std::unique_ptr<FolderWorkLock> held = holdForPrivateFolders(folder, {kUnfinishedCopyPrefix});
  const std::unique_ptr<QTemporaryDir> working = makePrivateFolder(folder, kUnfinishedCopyPrefix);
  const QFileInfo earlier(copy);
  const bool sameSecond = earlier.exists() || earlier.isSymLink();
  // Only a folder of its own is merged with; a link is never followed.
  if (sameSecond && (earlier.isSymLink() || !earlier.isDir())) throw CareError::fileExists(copy);
  if (sameSecond) copyTree(copy, working->path(), true);
  copyTree(data, working->path(), false, Entries::All, Existing::Replaced);
  syncTree(working->path());
  // With a first copy, `working` then names it, and it goes with it.
  putInPlace(*working, copy);
  syncFolder(folder);
}

void makeDatabases(const SetupFolders& folders) {
  const QString& data = folders.data;
  const QStringList databases = databaseFiles(folders);
  replaceFileFrom(folders.program + "/" + kMainTemplate, databases[0]);
  replaceFileFrom(folders.program + "/" + kScheduleTemplate, databases[1]);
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

QStringList databaseFiles(const SetupFolders& folders) {
  return {folders.data + "/dolka5.mdb", folders.data + "/dolka5yot.mdb"};
}

bool Db_Makep(const SetupContext& context, ExclusiveDatabases* held) {
  try {
    makeDatabases(context.folders);
    if (held) held->release();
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
    makeDatedCopy(folders.data, datedCopyFolder(folders, platform::now()));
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
