// A restore killed at any moment leaves a complete data folder: the old one
// or the restored one, never a mixture.
#include <gtest/gtest.h>

#include "care/backuprestore.h"
#include "care/tests/care_fixture.h"
#include "platform/archive.h"
#include "testsupport/killedinchild.h"

using namespace care;
using namespace care_fixture;
using namespace archive_fixture;

namespace {

// Runs the restore in a child process, killed after `delayMicroseconds`
// (never when negative). Returns the child's run time.
qint64 restoreInChild(const QString& archive, qint64 delayMicroseconds) {
  const auto restore = [&] {
    BackupRestore().restore([&](const QString&) -> std::optional<QString> { return archive; });
  };
  return testsupport::killedInChild(restore, delayMicroseconds);
}

Tree largeTree(const char* tag) {
  Tree tree = dataTree();
  tree["dolka5.mdb"] = mainDatabase(tag, 6 << 20);
  tree["dolka5yot.mdb"] = scheduleDatabase(tag, 1 << 20);
  for (int i = 0; i < 40; ++i) tree[QString("画像/%1.jpg").arg(i)] = QByteArray(20000, tag[0]);
  tree["dolka53Bak.txt"] = "\"Ver_5.3_251110_CNa_x\",\" backup\",#2025-11-06#\r\n";
  return tree;
}

void resetData(const Tree& tree) {
  QDir(root()).removeRecursively();
  install();
  QDir(dataFolder()).removeRecursively();
  makeTree(dataFolder(), tree);
}

}  // namespace

TEST(RestoreKill, DataFolderIsAlwaysComplete) {
  const Tree oldData = largeTree("o");
  const Tree newData = largeTree("n");
  makeTree(testsupport::testFolder() + "/src", newData);
  const QString archive = testsupport::testFolder() + "/ドルカ53_kill.bks";
  resetData(oldData);
  ASSERT_TRUE(platform::zipAdd(archive, platform::folderInputs(testsupport::testFolder() + "/src"),
                               {kPassword, 1}).ok);

  const qint64 duration = restoreInChild(archive, -1);
  ASSERT_EQ(readTree(dataFolder()), newData) << "an undisturbed restore completes";

  int sawOld = 0;
  for (int step = 0; step <= 24; ++step) {
    resetData(oldData);
    restoreInChild(archive, duration * step / 20);
    Tree now = readTree(dataFolder());
    // A killed restore leaves the open-locks it held on the old databases:
    // empty files the next open takes over, no data. Killed between its swap
    // and the next step, it leaves the empty mark of the copy it had just
    // put in place, which the next restore removes first.
    for (const char* lock : {"dolka5.mdb-lock", "dolka5yot.mdb-lock"}) now.remove(lock);
    if (now != oldData) now.remove(".dolka53-restore-unfinished");
    if (now == oldData) ++sawOld;
    else if (now != newData) ADD_FAILURE() << "mixed data folder after a kill at step " << step << ": "
                                           << QStringList(now.keys()).join(", ").toStdString();
  }
  EXPECT_GT(sawOld, 0) << "the kills reached into the restore";
}
