// Setup's dated copy of the data folder is whole or not there at all: a
// copy that fails or is killed never shows under a dated name, and what a
// killed copy left is removed by the next one, nothing else.
#include "care/setupdatabases.h"
#include "care/tests/setup_fixture.h"
#include "platform/tests/archive_fixture.h"
#include "testsupport/killedinchild.h"
#include "testsupport/refusedsync.h"
#include "testsupport/smalldisk.h"

using namespace care;
using namespace setup_fixture;
using archive_fixture::makeTree;
using archive_fixture::readTree;
using archive_fixture::Tree;

namespace {

class SetupCopyTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    makeFolderTree(context.folders);
    makeTree(data(), dataTree);
    dataBefore = readTree(data());
    testsupport::msgBoxes().reset();
  }
  QString oldData() const { return backup() + "/old_data"; }
  QStringList inOldData() const {
    return QDir(oldData()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                     QDir::Name);
  }

  const Tree dataTree = {
      {"dolka5.mdb", QByteArray(300000, 'm')},
      {"dolka5yot.mdb", QByteArray(90000, 's')},
      {"Readme.txt", "read me"},
      {"help/a.html", "help"},
      {"tmp", "<dir>"},
      {"画像/ZA500001_251106093005.jpg", QByteArray(200000, 'p')},
  };
  Tree dataBefore;  // with the folders setup made
};

const QString kLeftover = QStringLiteral(".dolka53-old_data-Ab12Cd");

// A copy killed half-way left its working folder under the system's hidden
// name. The next copy removes it, and only it: a folder of another name, a
// file or a link under that very name, the dated copies and what restores
// kept stay as they were, and so does what the link points to.
TEST_F(SetupCopyTest, WhatAKilledCopyLeftGoesAndNothingElse) {
  const QString outside = testsupport::testFolder() + "/elsewhere";
  makeTree(outside, {{"mine.txt", "not the system's"}});
  const Tree kept = {
      {"20251101_120000/dolka5.mdb", "an earlier copy"},
      {"restore_20251102_080000/dolka5.mdb", "kept by a restore"},
      {".dolka53-old_data-mine/a.txt", "another name"},
      {"dolka53-old_data-Ab12Cd/a.txt", "not hidden"},
      {".dolka53-old_data-Qq11Ww", "a file of that name"},
  };
  makeTree(oldData(), kept);
  makeTree(oldData() + "/" + kLeftover, {{"dolka5.mdb", QByteArray(1000, 'm')}, {"画像/half.jpg", "ha"}});
  ASSERT_TRUE(QFile::link(outside, oldData() + "/.dolka53-old_data-Zz99Yy"));

  ASSERT_TRUE(Set_DBDelP(context.folders));

  EXPECT_TRUE(testsupport::msgBoxes().texts().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(oldData() + "/" + kLeftover));
  EXPECT_TRUE(QFileInfo(oldData() + "/.dolka53-old_data-Zz99Yy").isSymLink());
  EXPECT_EQ(readTree(outside), (Tree{{"mine.txt", "not the system's"}}));
  Tree after = readTree(oldData());
  for (auto it = kept.begin(); it != kept.end(); ++it) EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
  EXPECT_TRUE(readTree(oldData() + "/20251120_093005") == dataBefore);
  EXPECT_EQ(inOldData(), (QStringList{".dolka53-old_data-Qq11Ww", ".dolka53-old_data-Zz99Yy", ".dolka53-old_data-mine",
                                      "20251101_120000", "20251120_093005", "dolka53-old_data-Ab12Cd",
                                      "restore_20251102_080000"}));
}

// A copy that cannot be finished shows its box and leaves nothing in
// "old_data": no dated folder that would pass for the dealer's data, no
// working folder. The data folder stays as it was.
TEST_F(SetupCopyTest, ACopyThatFailsLeavesNoDatedFolder) {
  const auto result = [&] {
    const bool copied = Set_DBDelP(context.folders);
    const auto calls = testsupport::msgBoxes().calls();
    return QStringList{copied ? "copied" : "not copied",
                       calls.empty() ? QString() : calls.front().title + ": " + calls.front().text.section('\r', 0, 0),
                       inOldData().join(", ")}
        .join("\n")
        .toUtf8();
  };
  const struct {
    const char* what;
    std::function<std::optional<QByteArray>()> run;
    QString number;
  } cases[] = {
      // The pictures grow beyond what the process may write.
      {"a file that does not fit",
       [&]() -> std::optional<QByteArray> { return testsupport::inChildProcess(result, 250000); }, "75"},
      // A network disk that says only at the sync that it had no room.
      {"a sync the disk refuses",
       [&]() -> std::optional<QByteArray> {
         testsupport::RefusedSync refused;
         return result();
       },
       "61"},
      // "old_data" on a disk that fills up during the copy.
      {"a full disk",
       [&]() -> std::optional<QByteArray> { return testsupport::onSmallDisk(oldData(), 512 << 10, result); }, "61"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::msgBoxes().reset();
    const std::optional<QByteArray> said = c.run();
    if (!said) {
      std::printf("skipped %s: no small file system can be mounted here\n", c.what);
      continue;
    }
    EXPECT_EQ(said->toStdString(), ("not copied\nSet_DBDelP ﾌﾟﾛｼｰｼﾞｬｰ: " + c.number + "\n").toStdString());
    EXPECT_TRUE(readTree(data()) == dataBefore);
    EXPECT_TRUE(inOldData().isEmpty());
  }
}

// Runs the copy in a child process, killed after `delayMicroseconds` (never
// when negative). Returns the child's run time.
qint64 copyInChild(const SetupFolders& folders, qint64 delayMicroseconds) {
  return testsupport::killedInChild([&] { Set_DBDelP(folders); }, delayMicroseconds);
}

// Killed at any moment, the copy leaves either the whole dated folder or
// none; what it left under its working name goes with the next copy.
TEST_F(SetupCopyTest, AKilledCopyIsWholeOrAbsent) {
  Tree large = dataTree;
  for (int i = 0; i < 60; ++i) large[QString("画像/%1.jpg").arg(i)] = QByteArray(200000, char('a' + i % 26));
  makeTree(data(), large);
  large = readTree(data());
  const QString dated = oldData() + "/20251120_093005";
  const qint64 duration = copyInChild(context.folders, -1);
  ASSERT_TRUE(readTree(dated) == large) << "an undisturbed copy completes";

  // Kills ever later, up to the first that comes after the copy's end.
  int absent = 0, whole = 0;
  for (int step = 0; whole == 0 && step <= 60; ++step) {
    QDir(oldData()).removeRecursively();
    QDir().mkpath(oldData());
    copyInChild(context.folders, duration * step / 20);
    if (!QFileInfo::exists(dated)) ++absent;
    else if (readTree(dated) == large) ++whole;
    else ADD_FAILURE() << "a dated folder with part of the data after a kill at step " << step;
  }
  EXPECT_GT(absent, 0);
  EXPECT_GT(whole, 0);

  // The next copy, a second later, leaves only whole dated folders.
  QDir(oldData()).removeRecursively();
  QDir().mkpath(oldData());
  copyInChild(context.folders, duration / 2);
  platform::setFixedNow(QDateTime(QDate(2025, 11, 20), QTime(9, 30, 6)));
  ASSERT_TRUE(Set_DBDelP(context.folders));
  for (const QString& name : inOldData()) {
    EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
    EXPECT_TRUE(readTree(oldData() + "/" + name) == large) << name.toStdString();
  }
}

}  // namespace
