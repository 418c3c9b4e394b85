/*
 * Exercises RemoteHelp and RemoteHelpWindow against the tests' HTTPS server. The tests cover
 * downloading the remote tool into a folder, refusing the download when the folder setting is not
 * a full path or the hash does not match, starting the tool only while its kept hash still
 * matches, and deleting it. Each test runs on an installed registry with a fixed clock and with
 * the tool published under kFiles. Message boxes are answered from a queue, so a download needs a
 * queued Yes before it runs. The window tests read control visibility and the date label to follow
 * the states that a download or delete leaves, and EndRecorder counts program ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QThread>

#include "common/tests/frame_fixture.h"
#include "platform/clock.h"
#include "platform/filehash.h"
#include "services/remotehelp.h"
#include "services/remotehelpwindow.h"
#include "services/tests/services_fixture.h"

using namespace services;
using namespace services_fixture;
using common::regGet;
using common::regSave;
using testsupport::msgBoxes;
namespace mb = platform::mb;

namespace {

class RemoteHelpTest : public ::testing::Test {
 protected:
  // Writes the installation's registry with this server as the maker's web folder, so RemoteHelp
  // fetches from it; the fixed clock makes the saved download date predictable.
  void SetUp() override {
    installed(server);
    platform::setFixedNow(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
    server.publish(kFiles + "remotetool", tool());
  }
  // Passes an empty QDateTime to undo the fixed clock that SetUp set.
  void TearDown() override { platform::setFixedNow(QDateTime()); }

  // The remote tool: a script that leaves a marker file.
  QByteArray tool() const { return "#!/bin/sh\nexec >/dev/null 2>&1\necho started > '" + marker().toUtf8() + "'\n"; }
  QString marker() const { return testsupport::testFolder() + "/marker"; }
  QString toolFolder() const { return dataFolder() + "/Prg"; }

  // Polls every 20 ms for up to five seconds, because the started tool runs as its own process and
  // writes the marker later; the final exists() call decides the result.
  bool awaitMarker() const {
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(marker()) && timer.elapsed() < 5000) QThread::msleep(20);
    return QFile::exists(marker());
  }

  // Resets the box log and answers the opening question with Yes, so texts() afterwards holds only
  // this download's boxes.
  bool download(RemoteHelp& r) {
    msgBoxes().reset();
    msgBoxes().queueAnswers({mb::Yes});
    return r.download();
  }

  net_server::Server server;
};

}  // namespace

TEST_F(RemoteHelpTest, DownloadIntoTheDefaultFolderThenStart) {
  RemoteHelp r;
  r.defaultToolFolder();
  EXPECT_EQ(regGet(common::RegKey::PathPrg5), toolFolder());

  msgBoxes().queueAnswers({mb::No});
  EXPECT_FALSE(r.download());
  EXPECT_FALSE(QFileInfo::exists(toolFolder())) << "No creates nothing";

  ASSERT_TRUE(download(r));
  EXPECT_EQ(msgBoxes().texts(), (QStringList{"遠隔操作ファイルを、ダウンロードを開始しますか。？", "ダウンロードが完了しました。"}));
  EXPECT_EQ(regGet(common::RegKey::EnkakuDate), "2026/12/13");
  EXPECT_TRUE(r.toolPresent());
  EXPECT_EQ(QFileInfo(r.toolPath()).permissions(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
  EXPECT_EQ(filesIn(toolFolder()), (QStringList{"remotetool", "remotetool.sha256"}));

  EXPECT_TRUE(r.startTool());
  EXPECT_TRUE(awaitMarker());
}

// A data or tool folder setting that names no folder in full would put the
// tool wherever the program was started, where it could never be started:
// the download is refused with its box and nothing is fetched or made.
TEST_F(RemoteHelpTest, ToolFolderNotNamedInFullTakesNoDownload) {
  const QString started = QDir::currentPath();
  // Running from the test folder means any relative folder setting would be created inside it,
  // where the checks after the loop would find Data or Prg.
  ASSERT_TRUE(QDir::setCurrent(testsupport::testFolder()));
  const struct {
    const char* data;
    const char* tool;
  } cases[] = {{"Data", ""}, {"/data", "Prg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.data) + " / " + c.tool);
    regSave(common::RegKey::AppDatPath, c.data);
    regSave(common::RegKey::PathPrg5, c.tool);
    RemoteHelp r;
    r.defaultToolFolder();
    EXPECT_EQ(regGet(common::RegKey::PathPrg5), c.tool);
    // The request count before the attempt; the same count afterwards shows the refusal came
    // before any fetch.
    const int fetched = server.requests();
    EXPECT_FALSE(download(r));
    EXPECT_EQ(msgBoxes().calls().back().title, "BNew_Click ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_EQ(server.requests(), fetched);
    EXPECT_FALSE(r.toolPresent());
    EXPECT_EQ(regGet(common::RegKey::EnkakuDate), "");
  }
  QDir::setCurrent(started);
  EXPECT_FALSE(QFileInfo::exists(testsupport::testFolder() + "/Data"));
  EXPECT_FALSE(QFileInfo::exists(testsupport::testFolder() + "/Prg"));
}

TEST_F(RemoteHelpTest, UncheckedToolIsNeitherKeptNorStarted) {
  regSave(common::RegKey::PathPrg5, toolFolder());
  // A hash answer made from other bytes, so the downloaded tool fails its check.
  server.answer(kFiles + "remotetool.sha256", 200, platform::sha256OfBytes("another tool").toUtf8() + "\n");
  RemoteHelp r;
  EXPECT_FALSE(download(r));
  EXPECT_EQ(msgBoxes().texts().last(), "ダウンロード中エラーが発生しました。");
  EXPECT_TRUE(filesIn(toolFolder()).isEmpty());
  EXPECT_TRUE(regGet(common::RegKey::EnkakuDate).isEmpty());

  // A tool changed after its download is not started.
  server.publish(kFiles + "remotetool", tool());
  ASSERT_TRUE(download(r));
  // Appending a line changes the tool's bytes after its hash was kept beside it, so startTool's
  // check must fail.
  QFile changed(r.toolPath());
  ASSERT_TRUE(changed.open(QIODevice::Append));
  changed.write("echo changed\n");
  changed.close();
  msgBoxes().reset();
  EXPECT_FALSE(r.startTool());
  EXPECT_EQ(msgBoxes().texts(), QStringList{"該当プログラムなし "});
  // Gives a wrongly started tool time to write its marker before its absence is checked.
  QThread::msleep(300);
  EXPECT_FALSE(QFile::exists(marker()));

  // Nor is a tool whose kept hash is gone.
  ASSERT_TRUE(download(r));
  QFile::remove(r.toolPath() + ".sha256");
  EXPECT_FALSE(r.startTool());
}

TEST_F(RemoteHelpTest, DeleteAndDeleteAgain) {
  regSave(common::RegKey::PathPrg5, toolFolder());
  RemoteHelp r;
  ASSERT_TRUE(download(r));

  msgBoxes().reset();
  msgBoxes().queueAnswers({mb::No});
  EXPECT_FALSE(r.deleteTool());
  EXPECT_TRUE(r.toolPresent());

  msgBoxes().reset();
  msgBoxes().queueAnswers({mb::Yes});
  EXPECT_TRUE(r.deleteTool());
  EXPECT_EQ(msgBoxes().texts().last(), "削除しました。");
  EXPECT_TRUE(filesIn(toolFolder()).isEmpty());
  EXPECT_EQ(regGet(common::RegKey::EnkakuDate), "2026/12/13") << "the date stays";

  msgBoxes().reset();
  msgBoxes().queueAnswers({mb::Yes});
  // With the tool gone, Yes still answers the question, but nothing is deleted: the result is
  // false and no second box follows.
  EXPECT_FALSE(r.deleteTool());
  EXPECT_EQ(msgBoxes().texts(), QStringList{"遠隔操作ファイルを削除しますか。？"});
}

TEST_F(RemoteHelpTest, WindowStates) {
  frametest::EndRecorder ends;
  regSave(common::RegKey::PathPrg5, toolFolder());
  regSave(common::RegKey::EnkakuDate, "2026/11/01");
  // An empty tool folder, so the window starts as if no tool had been downloaded.
  QDir().mkpath(toolFolder());
  {
    RemoteHelpWindow w;
    ASSERT_TRUE(w.load());
    EXPECT_FALSE(w.form().control("BNew")->isHidden() == true);
    EXPECT_TRUE(w.form().control("削除")->isHidden());
    EXPECT_TRUE(w.form().control("Frame2")->isHidden());
    EXPECT_TRUE(w.form().control<QLabel>("Label1")->text().isEmpty());
    msgBoxes().queueAnswers({mb::Yes});
    w.BNew_Click();
    EXPECT_TRUE(w.form().control("BNew")->isHidden());
    EXPECT_FALSE(w.form().control("削除")->isHidden());
    // The label takes the download's date from the fixed clock, replacing the earlier date in the
    // registry.
    EXPECT_EQ(w.form().control<QLabel>("Label1")->text(), "2026/12/13");
  }
  {
    regSave(common::RegKey::EnkakuDate, "2026/11/01");
    RemoteHelpWindow w;  // the tool is present at start
    ASSERT_TRUE(w.load());
    EXPECT_TRUE(w.form().control("BNew")->isHidden());
    EXPECT_EQ(w.form().control<QLabel>("Label1")->text(), "2026/11/01");
    msgBoxes().queueAnswers({mb::Yes});
    w.削除_Click();
    EXPECT_FALSE(w.form().control("BNew")->isHidden());
    EXPECT_TRUE(w.form().control("Frame2")->isHidden());
    // Deleting shows BNew again, but the label keeps the registry date because deleting leaves it
    // in place.
    EXPECT_EQ(w.form().control<QLabel>("Label1")->text(), "2026/11/01");
  }
  EXPECT_EQ(ends.ends(), 0);
}

// The start checks in their order, each with its text; a tool folder is
// only defaulted once they passed.
TEST_F(RemoteHelpTest, StartChecks) {
  frametest::EndRecorder ends;
  // The setup and version settings are both bad from the start, so each refusal shows that the
  // earlier checks run first.
  regSave(common::RegKey::AppPrgPath, "");
  regSave(common::RegKey::Ver, "5.2");
  {
    RemoteHelpWindow w;
    msgBoxes().reset();
    EXPECT_FALSE(w.load());
    ASSERT_EQ(msgBoxes().calls().size(), 1u);
    EXPECT_EQ(msgBoxes().calls()[0].text, "ソフトウェアをセットアップしてから実行してください。");
    EXPECT_EQ(msgBoxes().calls()[0].title, "remotehelp");
  }
  regSave(common::RegKey::AppPrgPath, testsupport::testFolder() + "/bin");
  {
    // Holding the single-instance lock under the window's own name makes this load look like a
    // second start.
    platform::InstanceLock other;
    ASSERT_TRUE(common::singleInstance("remotehelp", other));
    RemoteHelpWindow w;
    msgBoxes().reset();
    EXPECT_FALSE(w.load());
    ASSERT_EQ(msgBoxes().calls().size(), 1u);
    EXPECT_EQ(msgBoxes().calls()[0].text,
              "remotehelp.exe は既に起動されています。\r\n\r\n詳細は、タスクバーを確認してください。");
    EXPECT_EQ(msgBoxes().calls()[0].title, "remotehelp");
  }
  {
    RemoteHelpWindow w;
    msgBoxes().reset();
    EXPECT_FALSE(w.load());
    // The lock was released when its block ended, so only the version check is left to fail.
    EXPECT_EQ(msgBoxes().texts(), QStringList{"5.3 使用中のバージョンでは、利用出来ません。"});
  }
  EXPECT_EQ(ends.ends(), 3);
  // Every load failed before the tool folder would have been defaulted.
  EXPECT_TRUE(regGet(common::RegKey::PathPrg5).isEmpty());
}
