#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance.h"
#include "platform/filehash.h"
#include "platform/process.h"
#include "testsupport/testsupport.h"

using namespace platform;

namespace {

// A program folder of the test's own, holding small shell programs that
// record what they were started with.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::testFolder() + "/programs";
    QDir().mkpath(folder_);
    setProgramFolder(folder_);
  }
  void TearDown() override {
    setProgramFolder(QString());
    qunsetenv(kStartMinimisedVariable);
  }

  // A program that writes its DOLKA_START_MINIMISED ("unset" when absent)
  // to <folder>/<key>.out and then keeps running for `seconds`.
  void addProgram(const QString& key, int seconds = 0, const QString& in = QString()) {
    const QString dir = in.isEmpty() ? folder_ : in;
    const QString out = outputOf(key);
    QFile file(dir + "/" + key);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Its output goes nowhere, so that the test's own output closes when
    // the test ends rather than when the last such program does.
    file.write(QString("#!/bin/sh\n"
                       "exec >/dev/null 2>&1\n"
                       "printf '%s' \"${DOLKA_START_MINIMISED-unset}\" > '%1.tmp'\n"
                       "mv '%1.tmp' '%1'\n"
                       "sleep %2\n")
                   .arg(out)
                   .arg(seconds)
                   .toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
  }

  QString outputOf(const QString& key) const { return testsupport::testFolder() + "/" + key + ".out"; }

  // What the program recorded, once it has; empty after five seconds.
  QString awaitOutput(const QString& key) const {
    QElapsedTimer timer;
    timer.start();
    QFile file(outputOf(key));
    while (!file.exists() && timer.elapsed() < 5000) QThread::msleep(20);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  // A start as the user sees it: the program ran and nothing was said, or it
  // did not run and one box named its file.
  void expectRanOrRefused(const QString& key, StartResult result, const QString& file) {
    if (result == StartResult::Started) {
      EXPECT_EQ(awaitOutput(key), "unset");
      EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
      return;
    }
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(outputOf(key))) << "it ran";
    ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
    EXPECT_TRUE(testsupport::msgBoxes().texts()[0].startsWith("このプログラムは、ほかのユーザーが書き換えられる"));
    EXPECT_TRUE(testsupport::msgBoxes().texts()[0].contains(file));
  }

  QString folder_;
};

}  // namespace

TEST_F(ProcessTest, KeysMustBePlainProgramNames) {
  for (const QString key : {"estimate", "ledger_taxins", "ドルカ53", "a.b"})
    EXPECT_TRUE(isProgramKey(key)) << key.toStdString();

  const QString bad[] = {"", ".", "..", "../outside", "sub/inner", "/bin/true",
                         QString("estimate") + QChar(0) + "x"};
  for (const QString& key : bad) {
    EXPECT_FALSE(isProgramKey(key)) << key.toStdString();
    EXPECT_TRUE(programPath(key).isEmpty()) << key.toStdString();
    EXPECT_EQ(startProgram(key), StartResult::BadKey) << key.toStdString();
  }
}

TEST_F(ProcessTest, PathsOutsideTheProgramFolderAreNeverStarted) {
  addProgram("outside", 0, testsupport::testFolder());
  QDir(folder_).mkpath("sub");
  addProgram("inner", 0, folder_ + "/sub");

  EXPECT_EQ(startProgram("../outside"), StartResult::BadKey);
  EXPECT_EQ(startProgram("sub/inner"), StartResult::BadKey);
  QThread::msleep(300);
  EXPECT_FALSE(QFile::exists(outputOf("outside")));
  EXPECT_FALSE(QFile::exists(outputOf("inner")));
}

TEST_F(ProcessTest, MissingProgramIsNotFoundAndUnstartableFileFails) {
  EXPECT_EQ(startProgram("mainmenu"), StartResult::NotFound);
  QDir(folder_).mkpath("estimate");
  EXPECT_EQ(startProgram("estimate"), StartResult::NotFound) << "a folder is no program";

  QFile plain(folder_ + "/about");
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.write("not a program\n");
  plain.close();
  plain.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(startProgram("about"), StartResult::Failed);
}

// A program file, or its folder, that another user may write to could hold
// anything when it is started: it is refused with a box naming it. Write
// rights of the owner and of the user's own group are no such opening.
TEST_F(ProcessTest, AProgramOthersMayRewriteIsNotStartedAndTheUserIsTold) {
  const gid_t otherGroup = getegid() == 65534 ? 65533 : 65534;
  const struct {
    const char* key;
    mode_t file, folder;
    bool otherGroupOwnsFile;
    StartResult result;
  } cases[] = {
      {"estimate", 0755, 0755, false, StartResult::Started},
      {"salesorder", 0775, 0775, false, StartResult::Started},  // the user's own group
      {"purchase", 0757, 0755, false, StartResult::Exposed},    // anyone may write the file
      {"stocklist", 0775, 0755, true, StartResult::Exposed},    // another group may
      {"usedgoods", 0755, 0777, false, StartResult::Exposed},   // anyone may replace it
      {"buyback", 0755, 01777, false, StartResult::Exposed},    // or put one in its place
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    testsupport::msgBoxes().reset();
    const QString folder = testsupport::testFolder() + "/exposed " + c.key;
    QDir().mkpath(folder);
    setProgramFolder(folder);
    addProgram(c.key, 0, folder);
    const QByteArray file = QFile::encodeName(folder + "/" + c.key);
    ASSERT_EQ(::chmod(file.constData(), c.file), 0);
    if (c.otherGroupOwnsFile) ASSERT_EQ(::chown(file.constData(), uid_t(-1), otherGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folder), 0);

    EXPECT_EQ(startProgram(c.key), c.result);
    expectRanOrRefused(c.key, c.result, folder + "/" + c.key);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
  }
}

// A program file that is a link is judged by the file it leads to: a link
// into a folder where others may put or replace files is refused as that
// folder itself would be; a link to a file kept safe is started.
TEST_F(ProcessTest, AProgramLinkedFromAFolderOthersMayWriteIsNotStarted) {
  const struct {
    const char* key;
    mode_t targetFolder;
    StartResult result;
  } cases[] = {
      {"estimate", 0755, StartResult::Started},
      {"purchase", 0777, StartResult::Exposed},
      {"buyback", 01777, StartResult::Exposed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    testsupport::msgBoxes().reset();
    const QString target = testsupport::testFolder() + "/linked ' " + c.key;
    QDir().mkpath(target);
    addProgram(c.key, 0, target);
    ASSERT_TRUE(QFile::link(target + "/" + c.key, folder_ + "/" + c.key));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.targetFolder), 0);

    EXPECT_EQ(startProgram(c.key), c.result);
    expectRanOrRefused(c.key, c.result, folder_ + "/" + c.key);
    ::chmod(QFile::encodeName(target).constData(), 0755);
  }
}

TEST_F(ProcessTest, StartsWithoutWaitingAndPassesTheWindowState) {
  // The starter itself was started minimised: a normal start must not pass
  // that on.
  qputenv(kStartMinimisedVariable, "1");
  const struct {
    const char* key;
    WindowState state;
    const char* seen;
  } cases[] = {{"datamaint", WindowState::Normal, "unset"},
               {"autobackup", WindowState::Minimised, "1"}};
  for (const auto& c : cases) {
    addProgram(c.key, 5);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(startProgram(c.key, c.state), StartResult::Started) << c.key;
    EXPECT_LT(timer.elapsed(), 2500) << c.key << ": the starter waited";

    // The started program is not our child: nothing to reap, no zombie.
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << c.key;
    EXPECT_EQ(errno, ECHILD) << c.key;

    EXPECT_EQ(awaitOutput(c.key), c.seen) << c.key;
  }
}

TEST_F(ProcessTest, StartedProgramDoesNotHoldTheStartersInstanceLock) {
  addProgram("convert", 5);
  InstanceLock lock;
  ASSERT_TRUE(lock.acquire("setup"));
  ASSERT_EQ(startProgram("convert"), StartResult::Started);
  ASSERT_EQ(awaitOutput("convert"), "unset");
  lock.release();

  InstanceLock again;
  EXPECT_TRUE(again.acquire("setup"));
}

TEST_F(ProcessTest, ProgramFolderIsOverrideThenEnvironmentThenOwnFolder) {
  setProgramFolder(QString());
  qunsetenv("DOLKA_PROGRAM_DIR");
  EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());

  qputenv("DOLKA_PROGRAM_DIR", QFile::encodeName(folder_ + "/env/"));
  EXPECT_EQ(programFolder(), folder_ + "/env");
  qputenv("DOLKA_PROGRAM_DIR", "relative");
  EXPECT_EQ(programFolder(), QDir::currentPath() + "/relative") << "always absolute";

  setProgramFolder(folder_);
  EXPECT_EQ(programFolder(), folder_);
  EXPECT_EQ(programPath("estimate"), folder_ + "/estimate");
  qunsetenv("DOLKA_PROGRAM_DIR");
}

// A downloaded tool starts only as the regular file whose hash was kept.
TEST_F(ProcessTest, VerifiedFileStartsOnlyWhenItsHashMatches) {
  const QString outside = testsupport::testFolder() + "/tools";
  QDir().mkpath(outside);
  addProgram("remotetool", 0, outside);
  const QString tool = outside + "/remotetool";
  const QString kept = sha256OfFile(tool);
  QFile::link(tool, outside + "/link");

  EXPECT_EQ(startVerifiedFile("tools/remotetool", kept), StartResult::BadKey);
  EXPECT_EQ(startVerifiedFile(outside + "/none", kept), StartResult::NotFound);
  EXPECT_EQ(startVerifiedFile(outside + "/link", kept), StartResult::NotFound);
  EXPECT_EQ(startVerifiedFile(outside, kept), StartResult::NotFound);
  EXPECT_EQ(startVerifiedFile(tool, QString()), StartResult::Failed);
  EXPECT_EQ(startVerifiedFile(tool, sha256OfBytes("other")), StartResult::Failed);
  QThread::msleep(300);
  EXPECT_FALSE(QFile::exists(outputOf("remotetool")));

  EXPECT_EQ(startVerifiedFile(tool, kept.toUpper()), StartResult::Started);
  EXPECT_EQ(awaitOutput("remotetool"), "unset");
}
