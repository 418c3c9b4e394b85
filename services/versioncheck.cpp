/*
 * Runs the version check and package download behind the version-check window. check() sets the
 * mode's look and shows an opening box. It then fetches the first line of the mode's release file
 * and sorts it by length and first character. A '*' text goes to checkFullPackage or checkUpdate,
 * which ask the user before calling download(). Results for the user stay in look_ as a caption
 * and a BGR colour, and RelEnd and WebVersionCheckErr in the registry are read and written along
 * the way.
 */
#include "services/versioncheck.h"

#include <QDir>

#include "common/frame_registry.h"
#include "common/text.h"
#include "common/values.h"
#include "platform/folders.h"
#include "platform/msgbox.h"
#include "platform/net.h"
#include "services/makerweb.h"
#include "services/waitcursor.h"

namespace services {
namespace {

using namespace platform;

constexpr qint64 kPaleYellow = 0xC0FFFF;
constexpr qint64 kPaleBlue = 0xFFC0C0;
constexpr qint64 kLightRed = 0x8080FF;
constexpr qint64 kPink = 0xC0C0FF;
constexpr qint64 kPaleGreen = 0xC0FFC0;

const QString kNoConnection = QStringLiteral("接続できません。");
const QString kBadData = QStringLiteral("取得データエラー");
const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kDownloadTitle = QStringLiteral("ドルカ５３ ダウンロード");
const QString kCheckTitle = QStringLiteral("ドルカ５３ バージョンチェック");
const QString kDownloadFailed = QStringLiteral("ダウンロードに失敗しました。");
const QString kDoneTitle = QStringLiteral("バージョン確認");

// True only for a non-empty string of ASCII digits; any other character fails.
bool allDigits(const QString& text) {
  for (const QChar c : text)
    if (c < '0' || c > '9') return false;
  return !text.isEmpty();
}

// WebVer_GetP: the release text of a release file; empty when the fetch
// failed (nothing else is read as data).
QString fetchReleaseText(const QString& fileName) {
  // Shows the wait cursor for the fetch only; a failed fetch gives an empty text, which check()
  // treats as no connection.
  WaitCursor wait;
  const net::FetchResult r = net::fetch(makerFileAddress(fileName));
  return r.ok ? VersionCheck::releaseTextOf(r.body) : QString();
}

}  // namespace

// Keeps the text before the first LF, drops one CR in front of it, decodes Shift-JIS and trims:
// "*25111001\r\nmore" gives "*25111001", and "\r\n" gives an empty text.
QString VersionCheck::releaseTextOf(const QByteArray& bytes) {
  qsizetype end = bytes.indexOf('\n');
  QByteArray line = end < 0 ? bytes : bytes.left(end);
  if (line.endsWith('\r')) line.chop(1);
  return common::fromShiftJis(line).trimmed();
}

std::optional<QString> VersionCheck::fullPackageName(const QString& releaseText) {
  // The name runs from the character after the leading '*' to the next '*': "*full.zip*" gives
  // "full.zip", and a text with no second star gives no name.
  const qsizetype close = releaseText.indexOf('*', 1);
  if (close < 0) return std::nullopt;
  const QString name = releaseText.mid(1, close - 1);
  if (!isPlainFileName(name)) return std::nullopt;
  return name;
}

void VersionCheck::show(const QString& caption, qint64 bgr) { look_ = {caption, bgr}; }

void VersionCheck::modeSet() {
  if (mode_ == Mode::Update)
    show(QStringLiteral("バージョンをチェック ＆ ダウンロード"), kPaleYellow);
  else
    show(QStringLiteral("フルパッケージをダウンロード"), kPaleBlue);
}

bool VersionCheck::check(bool rightButton) {
  // The mode's look is set first, so every path that returns without a look of its own leaves the
  // mode's caption and colour on the button.
  modeSet();
  if (rightButton) return false;
  QString file;
  if (mode_ == Mode::FullPackage) {
    msgBox(QStringLiteral("フルパッケージをダウンロードします。") + kCrLf2 +
               QStringLiteral("ダウンロードには、数分、必要です。"),
           mb::Exclamation, kDownloadTitle);
    file = kFullReleaseFile;
  } else {
    msgBox(QStringLiteral("バージョンチェックを行います。"), mb::Exclamation, kCheckTitle);
    file = kUpdateReleaseFile;
  }
  const QString text = fetchReleaseText(file);
  // An empty text, or one longer than 18 characters, is treated like a failed fetch.
  if (text.isEmpty() || text.size() > 18) {
    show(kNoConnection, kLightRed);
    return false;
  }
  const QChar kind = text.at(0);
  if (kind != '*' && kind != 'F' && kind != 'S') {
    show(kBadData, kPink);
    return false;
  }
  if (kind == 'S') {
    msgBox(QStringLiteral("ダウンロードは、停止しています。"), mb::Critical, kDownloadTitle);
    return false;
  }
  if (kind == 'F') {
    msgBox(QStringLiteral("新しいソフトが配布されています。") + kCrLf2 + QStringLiteral("フルパッケージでの配信です。"),
           mb::Critical, kCheckTitle);
    return false;
  }
  return mode_ == Mode::FullPackage ? checkFullPackage(text) : checkUpdate(text);
}

bool VersionCheck::checkFullPackage(const QString& releaseText) {
  const std::optional<QString> name = fullPackageName(releaseText);
  if (!name) {
    show(kBadData, kPink);
    return false;
  }
  if (msgBox(*name + QStringLiteral("　ファイルをダウンロードしますか？"), mb::YesNo, kDownloadTitle) != mb::Yes)
    return false;
  return download(*name);
}

bool VersionCheck::checkUpdate(const QString& releaseText) {
  // Characters 1 to 6 are the release date; a date below 240000, such as 231231, shows no
  // connection.
  const QString date = releaseText.mid(1, 6);
  if (!allDigits(date) || common::N_chk(date) < common::Number(240000)) {
    show(kNoConnection, kPink);
    return false;
  }
  QString installed = common::regGet(common::RegKey::RelEnd);
  // An empty, non-numeric or zero RelEnd is replaced and saved as Rel plus "00"; for example, Rel
  // 251110 gives 25111000.
  if (common::N_chk(installed).isZero()) {
    installed = common::regGet(common::RegKey::Rel) + QStringLiteral("00");
    common::regSave(common::RegKey::RelEnd, installed);
  }
  // A string comparison of the first eight characters: 25111002 against 25111001 offers the
  // update, and an equal code reports the latest version.
  if (releaseText.mid(1, 8) > installed) {
    const QString name = kUpdatePrefix + date + QStringLiteral(".zip");
    if (msgBox(QStringLiteral("新しいバージョンが配信されています。") + kCrLf2 + name +
                   QStringLiteral("　ファイルをダウンロードしますか？"),
               mb::YesNo, kCheckTitle) == mb::Yes)
      return download(name);
    return false;
  }
  show(QStringLiteral("最新のバージョンです"), kPaleGreen);
  return false;
}

bool VersionCheck::download(const QString& packageName) {
  const QString desktop = desktopFolder();
  net::DownloadResult r;
  {
    WaitCursor wait;
    QDir().mkpath(desktop);
    net::DownloadOptions options;
    // Files shorter than the minimum are refused; in the tests, 49,999 bytes fails and 50,000
    // passes.
    options.minBytes = kMinimumPackageBytes;
    r = net::downloadVerified(makerFileAddress(packageName), desktop + QLatin1Char('/') + packageName, options);
  }
  switch (r.outcome) {
    case net::DownloadOutcome::Done:
      msgBox(packageName + QStringLiteral("　デスクトップにダウンロードしました。"), mb::OkOnly, kDoneTitle);
      msgBox(packageName + QStringLiteral("　ファイルを開き、フォルダーから取り出して、実行して下さい。"), mb::Critical,
             kDoneTitle);
      return true;
    case net::DownloadOutcome::TooShort:
    case net::DownloadOutcome::Unverified:
      // A short or unchecked file: nothing reaches the desktop and the user may try again.
      msgBox(kDownloadFailed, mb::Critical, QStringLiteral("ダウンロード"));
      return false;
    case net::DownloadOutcome::FetchFailed:
    case net::DownloadOutcome::WriteFailed:
      break;
  }
  // A fetch or write failure raises the stored failure count by one from whatever N_chk reads,
  // shows the failure box and returns true, the same as a finished download.
  const common::Number failures = common::N_chk(common::regGet(common::RegKey::WebVersionCheckErr));
  common::regSave(common::RegKey::WebVersionCheckErr, (failures + 1).toPlainText());
  msgBox(kDownloadFailed, mb::Critical, QStringLiteral("ダウンロード"));
  return true;
}

}  // namespace services
