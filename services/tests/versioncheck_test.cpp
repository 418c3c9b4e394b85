/*
 * Drives VersionCheck through its release-file answers and package downloads against the tests'
 * HTTPS server. A table of release texts checks, for each mode, the caption and colour left on the
 * button, the boxes shown and what RelEnd holds afterwards. Further tests cover failed fetches,
 * the right-button path, the size threshold and hash check with the failure counter, and a
 * full-package download. That last test replaces an old desktop copy and leaves the backup staging
 * folder alone. Boxes are answered from a queue, and the desktop lies inside the test folder.
 */
#include <gtest/gtest.h>

#include "platform/filehash.h"
#include "platform/folders.h"
#include "services/tests/services_fixture.h"
#include "services/versioncheck.h"

using namespace services;
using namespace services_fixture;
using common::regGet;
using common::regSave;
using testsupport::msgBoxes;
using Look = VersionCheck::Look;

namespace {

// The button colours in the BGR order that the looks carry, the same values the class uses.
constexpr qint64 kPaleYellow = 0xC0FFFF, kPaleBlue = 0xFFC0C0, kLightRed = 0x8080FF, kPink = 0xC0C0FF,
                 kPaleGreen = 0xC0FFC0;
const Look kUpdateLook{"バージョンをチェック ＆ ダウンロード", kPaleYellow};
const Look kFullLook{"フルパッケージをダウンロード", kPaleBlue};
// Two looks share a caption and differ only in colour: pink for a release date that fails its
// check, light red for an empty, overlong or unfetched release text.
const Look kNoConnection{"接続できません。", kPink};
const Look kNoText{"接続できません。", kLightRed};
const Look kBadData{"取得データエラー", kPink};
const Look kLatest{"最新のバージョンです", kPaleGreen};

const QString kFailed = "ダウンロードに失敗しました。";

class VersionCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installed(server);
    // Confirms the desktop is the one installed() wrote into user-dirs.dirs, so downloads land in
    // the test folder.
    ASSERT_EQ(platform::desktopFolder(), desktop());
  }

  // One check in `mode` with `release` as the release file; questions
  // answered with `answer`.
  bool check(VersionCheck::Mode mode, const QByteArray& release, int answer = platform::mb::No) {
    // Each mode reads its own release file; the answer is set before the check, so every case
    // fetches fresh text.
    const QString file = mode == VersionCheck::Mode::Update ? "v_chk35.txt" : "full_35.txt";
    server.answer(kFiles + file, 200, release);
    msgBoxes().reset();
    // Ok closes the opening box; the second answer goes to the download question, if one is asked.
    msgBoxes().queueAnswers({platform::mb::Ok, answer});
    vc.setMode(mode);
    return vc.check(false);
  }

  net_server::Server server;
  VersionCheck vc;
};

}  // namespace

TEST_F(VersionCheckTest, ReleaseTable) {
  using M = VersionCheck::Mode;
  const QString updateOffer = "新しいバージョンが配信されています。\r\n\r\nupd_251110.zip　ファイルをダウンロードしますか？";
  const QString stopped = "ダウンロードは、停止しています。";
  const QString full = "新しいソフトが配布されています。\r\n\r\nフルパッケージでの配信です。";
  const struct {
    const char* name;
    M mode;
    QByteArray release;
    QString relEnd;
    Look look;
    QString lastBox;  // after the opening box; empty: none
    QString relEndAfter;
  } cases[] = {
      {"same code", M::Update, "*25111001\r\n", "25111001", kLatest, "", "25111001"},
      {"greater code", M::Update, "*25111002\r\n", "25111001", kUpdateLook, updateOffer, "25111001"},
      {"empty RelEnd", M::Update, "*25111001", "", kUpdateLook, updateOffer, "25111000"},
      {"non-numeric RelEnd", M::Update, "*25111000", "abc", kLatest, "", "25111000"},
      {"zero RelEnd", M::Update, "*25111000", "0", kLatest, "", "25111000"},
      {"old release date", M::Update, "*23123101", "25111001", kNoConnection, "", "25111001"},
      {"date not digits", M::Update, "*2511,001", "25111001", kNoConnection, "", "25111001"},
      {"stopped", M::Update, "S25111002", "25111001", kUpdateLook, stopped, "25111001"},
      {"stopped, full", M::FullPackage, "S", "25111001", kFullLook, stopped, "25111001"},
      {"full only", M::Update, "F25111002", "25111001", kUpdateLook, full, "25111001"},
      {"full only, full", M::FullPackage, "F", "25111001", kFullLook, full, "25111001"},
      {"full package", M::FullPackage, "*dolka53_full.zip*", "25111001", kFullLook,
       "dolka53_full.zip　ファイルをダウンロードしますか？", "25111001"},
      {"19 characters", M::Update, "*251110021234567890", "25111001", kNoText, "", "25111001"},
      {"18 characters", M::Update, "*25111001123456789", "25111001", kLatest, "", "25111001"},
      {"empty text", M::Update, "\r\n", "25111001", kNoText, "", "25111001"},
      {"other first character", M::Update, "#25111002", "25111001", kBadData, "", "25111001"},
      {"name with a slash", M::FullPackage, "*a/b.zip*", "25111001", kBadData, "", "25111001"},
      {"name going up", M::FullPackage, "*..*", "25111001", kBadData, "", "25111001"},
      {"hidden name", M::FullPackage, "*.profile*", "25111001", kBadData, "", "25111001"},
      {"no closing star", M::FullPackage, "*full.zip", "25111001", kBadData, "", "25111001"},
  };
  // Every case returns false and downloads nothing, because any question asked is answered No.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // RelEnd is set for each case; an empty, non-numeric or zero value is replaced by Rel followed
    // by 00, which is what relEndAfter shows for those rows.
    regSave(common::RegKey::RelEnd, c.relEnd);
    EXPECT_FALSE(check(c.mode, c.release));
    EXPECT_EQ(vc.look(), c.look) << vc.look().caption.toStdString();
    const QStringList texts = msgBoxes().texts();
    ASSERT_GE(texts.size(), 1);
    EXPECT_EQ(texts.first(), c.mode == M::Update ? "バージョンチェックを行います。"
                                                 : "フルパッケージをダウンロードします。\r\n\r\nダウンロードには、数分、必要です。");
    // Only the boxes after the opening one are compared; a case with a single box expects no last
    // box.
    EXPECT_EQ(texts.size() > 1 ? texts.last() : QString(), c.lastBox);
    EXPECT_EQ(regGet(common::RegKey::RelEnd), c.relEndAfter);
  }
  // Every question was answered No, so no package reached the desktop.
  EXPECT_TRUE(filesIn(desktop()).isEmpty());
}

// Nothing but a 2xx answer over verified HTTPS is read as a release text.
TEST_F(VersionCheckTest, NoAnswerIsNoConnection) {
  // A 404 that carries a release text offering an update still reads as no text.
  server.answer(kFiles + "v_chk35.txt", 404, "*25111002");
  vc.setMode(VersionCheck::Mode::Update);
  EXPECT_FALSE(vc.check(false));
  EXPECT_EQ(vc.look(), kNoText);

  // With the web folder pointing at a plain HTTP server, the check gives up before that server
  // receives any request.
  net_server::Server plain(net_server::Security::Plain);
  plain.answer("/zolka5/53/fairu/v_chk35.txt", 200, "*25111002");
  regSave(common::RegKey::WebOLDUrl, plain.url("/zolka5/"));
  EXPECT_FALSE(vc.check(false));
  EXPECT_EQ(vc.look(), kNoText);
  EXPECT_EQ(plain.requests(), 0);
}

TEST_F(VersionCheckTest, RightButtonOnlyRefreshesTheLook) {
  server.answer(kFiles + "v_chk35.txt", 200, "*25111001");
  vc.setMode(VersionCheck::Mode::FullPackage);
  msgBoxes().reset();
  // The right button only sets the mode's look: no box and no request.
  EXPECT_FALSE(vc.check(true));
  EXPECT_EQ(vc.look(), kFullLook);
  EXPECT_TRUE(msgBoxes().calls().empty());
  EXPECT_EQ(server.requests(), 0);
}

TEST_F(VersionCheckTest, DownloadTable) {
  const QByteArray package(50000, 'p');
  const QString name = "upd_251110.zip";
  const struct {
    const char* name;
    QByteArray body;
    int status;
    QByteArray hash;  // empty: none published
    bool landed;
    bool unload;
    int errorsCounted;
  } cases[] = {
      {"49,999 bytes", package.left(49999), 200, platform::sha256OfBytes(package.left(49999)).toUtf8(), false, false, 0},
      {"50,000 bytes", package, 200, platform::sha256OfBytes(package).toUtf8() + "  upd_251110.zip\n", true, true, 0},
      {"wrong hash", package, 200, platform::sha256OfBytes("other").toUtf8(), false, false, 0},
      {"no hash", package, 200, "", false, false, 0},
      {"404", "", 404, "", false, true, 1},
  };
  // The failure counter starts at 4, and only the 404 row raises it.
  regSave(common::RegKey::WebVersionCheckErr, "4");
  int counted = 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the desktop so each row's result stands on its own.
    QDir(desktop()).removeRecursively();
    server.answer(kFiles + name, c.status, c.body);
    server.answer(kFiles + name + ".sha256", c.hash.isEmpty() ? 404 : 200, c.hash);
    // The release text always offers an update and Yes accepts it, so each row reaches the
    // download.
    EXPECT_EQ(check(VersionCheck::Mode::Update, "*25111002", platform::mb::Yes), c.unload);
    counted += c.errorsCounted;
    EXPECT_EQ(regGet(common::RegKey::WebVersionCheckErr), QString::number(counted));
    // The boxes after the first two (the opening box and the download question) tell the outcome.
    const QStringList texts = msgBoxes().texts();
    if (c.landed) {
      EXPECT_EQ(filesIn(desktop()), QStringList{name});
      EXPECT_EQ(contentOf(desktop() + "/" + name), c.body);
      EXPECT_EQ(texts.mid(2), (QStringList{name + "　デスクトップにダウンロードしました。",
                                           name + "　ファイルを開き、フォルダーから取り出して、実行して下さい。"}));
    } else {
      EXPECT_TRUE(filesIn(desktop()).isEmpty());
      EXPECT_EQ(texts.mid(2), QStringList{kFailed});
    }
  }
}

TEST_F(VersionCheckTest, FullPackageDownloadAndStagingFolderLeftAlone) {
  // A picture a slip screen keeps in the staging folder until its slip is saved.
  const QString staging = testsupport::testFolder() + "/backup/tmp";
  QDir().mkpath(staging);
  regSave(common::RegKey::BackupPath, testsupport::testFolder() + "/backup");
  regSave(common::RegKey::BackupTmpPath, staging);
  QFile picture(staging + "/car.jpg");
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.write("jpeg");
  picture.close();

  // A desktop copy of an earlier download is replaced.
  QDir().mkpath(desktop());
  QFile old(desktop() + "/dolka53_full.zip");
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();

  const QByteArray package(60000, 'f');
  server.publish(kFiles + "dolka53_full.zip", package);
  EXPECT_TRUE(check(VersionCheck::Mode::FullPackage, "*dolka53_full.zip*", platform::mb::Yes));
  EXPECT_EQ(contentOf(desktop() + "/dolka53_full.zip"), package);
  EXPECT_EQ(filesIn(desktop()), QStringList{"dolka53_full.zip"});
  // The download leaves the staging folder's picture in place.
  EXPECT_EQ(filesIn(staging), QStringList{"car.jpg"});
}
