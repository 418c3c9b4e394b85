/*
 * RemoteHelp keeps no state of its own. Every path is derived from registry PathPrg5 on each call,
 * so a folder saved by defaultToolFolder is used by the very next call. download fetches the tool
 * with net::downloadVerified and writes the hash it reports beside it. startTool reads that kept
 * hash back and passes it to startVerifiedFile. deleteTool removes the tool first, then the hash.
 * Each action asks the user or reports its result in a message box.
 */
#include "services/remotehelp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/frame_registry.h"
#include "common/procerror.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/net.h"
#include "platform/process.h"
#include "platform/wholefile.h"
#include "services/makerweb.h"
#include "services/waitcursor.h"

namespace services {
namespace {

using namespace platform;

const QString kTitle = QStringLiteral("遠隔操作");

bool writeKeptHash(const QString& path, const QString& hash) {
  // The kept file is one line: the hash, two spaces, the tool name, then LF. It counts as written
  // only when replaceFile returns 0.
  return platform::replaceFile(path, hash.toLatin1() + "  " + RemoteHelp::kToolName.toLatin1() + "\n") == 0;
}

QString readKeptHash(const QString& path) {
  QFile file(path);
  // Reads at most 4096 bytes and takes the hash from them. A missing file gives an empty hash,
  // which is still passed on to startVerifiedFile.
  return file.open(QIODevice::ReadOnly) ? net::publishedSha256(file.read(4096)) : QString();
}

}  // namespace

void RemoteHelp::defaultToolFolder() {
  // Only a data folder named in full gives the default: from an empty or
  // relative one the tool would land wherever the program was started.
  const QString data = common::regGet(common::RegKey::AppDatPath);
  // A PathPrg5 that is already set is never overwritten. For example, data "/home/u/dat" gives
  // "/home/u/dat/Prg".
  if (common::regGet(common::RegKey::PathPrg5).isEmpty() && QDir::isAbsolutePath(data))
    common::regSave(common::RegKey::PathPrg5, data + QStringLiteral("/Prg"));
}

QString RemoteHelp::toolFolder() const { return common::regGet(common::RegKey::PathPrg5); }
bool RemoteHelp::toolFolderNamed() const { return QDir::isAbsolutePath(toolFolder()); }
QString RemoteHelp::toolPath() const { return toolFolder() + QLatin1Char('/') + kToolName; }
QString RemoteHelp::keptHashPath() const { return toolPath() + QStringLiteral(".sha256"); }
bool RemoteHelp::toolPresent() const { return toolFolderNamed() && QFileInfo::exists(toolPath()); }
QString RemoteHelp::downloadDate() const { return common::regGet(common::RegKey::EnkakuDate); }

bool RemoteHelp::download() {
  if (msgBox(QStringLiteral("遠隔操作ファイルを、ダウンロードを開始しますか。？"), mb::YesNo, kTitle) != mb::Yes)
    return false;
  net::DownloadResult r;
  {
    // The wait cursor lives only inside this block, so it is gone before any result box appears.
    WaitCursor wait;
    const QString folder = toolFolder();
    // A tool folder not named in full is no place for the tool: it could
    // never be started from there.
    if (!toolFolderNamed() || (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))) {
      common::showProcedureError(QStringLiteral("BNew_Click"), 76,
                                 QStringLiteral("パスが見つかりません。 ") + QDir::toNativeSeparators(folder));
      return false;
    }
    net::DownloadOptions options;
    options.executable = true;
    r = net::downloadVerified(makerFileAddress(kToolName), toolPath(), options);
    // The tool is kept only with its hash beside it.
    if (r.ok() && !writeKeptHash(keptHashPath(), r.sha256)) {
      // The tool is removed so that it is never kept without its hash. Setting WriteFailed makes
      // the failure box below appear.
      QFile::remove(toolPath());
      r.outcome = net::DownloadOutcome::WriteFailed;
    }
  }
  if (!r.ok()) {
    msgBox(QStringLiteral("ダウンロード中エラーが発生しました。"), mb::Information, kTitle);
    return false;
  }
  msgBox(QStringLiteral("ダウンロードが完了しました。"), mb::Information, kTitle);
  // The date is saved only after a success, as yyyy/MM/dd. The window shows it in Label1.
  common::regSave(common::RegKey::EnkakuDate, platform::today().toString(QStringLiteral("yyyy/MM/dd")));
  return true;
}

bool RemoteHelp::startTool() {
  // Any result other than Started, such as a missing file or a hash that no longer matches, gets
  // the same box.
  if (startVerifiedFile(toolPath(), readKeptHash(keptHashPath())) == StartResult::Started) return true;
  msgBox(QStringLiteral("該当プログラムなし "));
  return false;
}

bool RemoteHelp::deleteTool() {
  if (msgBox(QStringLiteral("遠隔操作ファイルを削除しますか。？"), mb::YesNo, kTitle) != mb::Yes) return false;
  // A tool that is already gone returns false with no box, so the window's state stays as it was.
  if (!QFileInfo::exists(toolPath())) return false;
  if (!QFile::remove(toolPath())) {
    common::showProcedureError(QStringLiteral("削除_Click"), 75,
                               QStringLiteral("パス名が無効です。 ") + QDir::toNativeSeparators(toolPath()));
    return false;
  }
  // The hash file goes after the tool; whether its removal succeeds does not change the result.
  QFile::remove(keptHashPath());
  msgBox(QStringLiteral("削除しました。"), mb::Information, kTitle);
  return true;
}

}  // namespace services
