#include <gtest/gtest.h>

#include "care/autobackup.h"
#include "care/tests/care_fixture.h"
#include "common/frame_registry.h"
#include "platform/archive.h"

using namespace care;
using namespace care_fixture;
using namespace archive_fixture;

namespace {

QString generation(int n) { return generationFolder() + "/" + generationName(n); }

// Generations present as placeholder files "was NN".
void placeGenerations(std::initializer_list<int> numbers) {
  for (int n : numbers) writeFile(generation(n), QString("was %1").arg(n, 2, 10, QChar('0')).toUtf8());
}

// What each generation file holds: "was NN" for a placeholder, "new" for a
// fresh archive of the data folder.
QMap<QString, QString> generations() {
  QMap<QString, QString> out;
  for (const QString& name : QDir(generationFolder()).entryList(QDir::Files | QDir::Hidden)) {
    const QByteArray bytes = readFile(generationFolder() + "/" + name);
    out[name] = bytes.startsWith("was") ? QString(bytes)
                : platform::zipEntryNames(generationFolder() + "/" + name).contains("dolka53Bak.txt") ? "new"
                                                                                                   : "?";
  }
  return out;
}

QMap<QString, QString> expect(std::initializer_list<std::pair<int, const char*>> entries) {
  QMap<QString, QString> out;
  for (const auto& [n, content] : entries) out[generationName(n)] = content;
  return out;
}

}  // namespace

TEST(AutoBackup, GenerationNamesAndCount) {
  EXPECT_EQ(generationName(0), "ドルカ53.bk00");
  EXPECT_EQ(generationName(7), "ドルカ53.bk07");
  EXPECT_EQ(generationName(40), "ドルカ53.bk40");
  EXPECT_EQ(generationName(100), "ドルカ53.bk100");
  EXPECT_EQ(generationCount("40"), 40);
  EXPECT_EQ(generationCount(" 3 "), 3);
  EXPECT_EQ(generationCount("0"), 0);
  EXPECT_EQ(generationCount(""), std::nullopt);
  EXPECT_EQ(generationCount("abc"), std::nullopt);
  EXPECT_EQ(generationCount("-1"), std::nullopt);
  // The settings screen stores the count as typed; full-width digits read
  // as the number they show, as the menu reads its compaction count.
  EXPECT_EQ(generationCount("１２"), 12);
  EXPECT_EQ(generationCount("　３"), 3);
}

TEST(AutoBackup, RotationKeepsTheGenerationsUpToBackup) {
  struct Case {
    const char* name;
    const char* backup;
    std::initializer_list<int> present;
    QMap<QString, QString> after;
  };
  const Case cases[] = {
      {"full set", "3", {0, 1, 2, 3},
       expect({{0, "new"}, {1, "was 00"}, {2, "was 01"}, {3, "was 02"}})},
      {"only the newest", "3", {0}, expect({{0, "new"}, {1, "was 00"}})},
      {"none yet", "40", {}, expect({{0, "new"}})},
      {"lowered from 5 to 2", "2", {0, 1, 2, 3, 4, 5},
       expect({{0, "new"}, {1, "was 00"}, {2, "was 01"}, {3, "was 03"}, {4, "was 04"}, {5, "was 05"}})},
      {"zero", "0", {0}, expect({{0, "new"}})},
      {"gap", "3", {0, 2}, expect({{0, "new"}, {1, "was 00"}, {3, "was 02"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(root()).removeRecursively();
    install();
    setKey("Backup", c.backup);
    placeGenerations(c.present);
    AutoBackup().run();
    EXPECT_EQ(generations(), c.after);
    EXPECT_TRUE(testsupport::msgBoxes().texts().isEmpty()) << testsupport::msgBoxes().texts().join("|").toStdString();
  }
}

// A run killed between its rotation and the renaming of its archive left
// the archive as "ドルカ53.bk00.part" and no generation 00: the next run
// takes it as 00 before its own rotation. Killed earlier, with 00 still in
// place, the part goes.
TEST(AutoBackup, AnArchiveLeftByAKilledRotationBecomesItsGeneration) {
  const struct {
    const char* name;
    std::initializer_list<int> present;
    QMap<QString, QString> after;
  } cases[] = {
      {"rotated, not renamed", {1, 2}, expect({{0, "new"}, {1, "killed run"}, {2, "was 01"}, {3, "was 02"}})},
      {"not yet rotated", {0, 1}, expect({{0, "new"}, {1, "was 00"}, {2, "was 01"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(root()).removeRecursively();
    install();
    setKey("Backup", "3");
    placeGenerations(c.present);
    writeFile(generation(0) + ".part", "killed run");
    AutoBackup().run();
    QMap<QString, QString> found = generations();
    for (auto it = found.begin(); it != found.end(); ++it)
      if (readFile(generationFolder() + "/" + it.key()) == "killed run") it.value() = "killed run";
    EXPECT_EQ(found, c.after);
    EXPECT_TRUE(testsupport::msgBoxes().texts().isEmpty()) << testsupport::msgBoxes().texts().join("|").toStdString();
  }
}

TEST(AutoBackup, FailedArchiveLeavesEveryGeneration) {
  install();
  setKey("Backup", "3");
  setKey("7ZipNo", "x");  // the archiver refuses the line
  placeGenerations({0, 1, 2, 3});
  AutoBackup().run();
  EXPECT_EQ(generations(), expect({{0, "was 00"}, {1, "was 01"}, {2, "was 02"}, {3, "was 03"}}));
  const QStringList texts = testsupport::msgBoxes().texts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[1], "051 圧縮エラー");

  // An archive that cannot be written is named as the generation it was for.
  setKey("7ZipNo", "");
  setKey("BackUpCompel", generationFolder() + "/missing");
  testsupport::msgBoxes().reset();
  AutoBackup().run();
  const QString said = testsupport::msgBoxes().texts().value(0);
  EXPECT_TRUE(said.contains(generationFolder() + "/missing/" + generationName(0) + "\n")) << said.toStdString();
}

// A generation folder not named in full is refused, said in Japanese, and
// nothing is written or deleted anywhere: not in the folder the program was
// started in, not in the real generation folder, not the data's marker.
TEST(AutoBackup, AGenerationFolderNotNamedInFullIsRefused) {
  install();
  setKey("Backup", "1");
  const QString started = root() + "/started here";
  ASSERT_TRUE(QDir().mkpath(started + "/Compel"));
  writeFile(started + "/" + generationName(1), "someone else's");
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(started));
  for (const QString& setting : {QString("Compel"), QString("."), QString("世代 'x\""), QString(" ")}) {
    SCOPED_TRACE(setting.toStdString());
    placeGenerations({0, 1});
    setKey("BackUpCompel", setting);
    testsupport::msgBoxes().reset();
    AutoBackup().run();
    const QStringList texts = testsupport::msgBoxes().texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("75\r自動バックアップのフォルダが正しく設定されていません。")) << texts[0].toStdString();
    EXPECT_EQ(QDir(started).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"Compel", generationName(1)}));
    EXPECT_TRUE(QDir(started + "/Compel").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(readFile(started + "/" + generationName(1)), "someone else's");
    EXPECT_EQ(generations(), expect({{0, "was 00"}, {1, "was 01"}}));
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + "/dolka53Bak.txt"));
  }
  ASSERT_TRUE(QDir::setCurrent(before));
}

// A new generation 00 replaces the old one whole: what was deleted from the
// data since does not live on in it.
TEST(AutoBackup, BackupNotANumberReplacesTheNewestGeneration) {
  install();
  writeFile(root() + "/old/old-only.txt", "old");
  ASSERT_TRUE(platform::zipAdd(generation(0), platform::folderInputs(root() + "/old"), {kPassword, 0}).ok);
  placeGenerations({1});
  setKey("Backup", "");
  AutoBackup().run();
  const QStringList names = platform::zipEntryNames(generation(0));
  EXPECT_FALSE(names.contains("old-only.txt"));
  EXPECT_TRUE(names.contains("dolka5.mdb"));
  EXPECT_TRUE(names.contains("画像/ZA500001_251106093005.jpg"));
  EXPECT_EQ(generations()[generationName(1)], "was 01");
}

TEST(AutoBackup, StartsOnlyWhenSetUpAndTheDatabasesExist) {
  install();
  setKey("Backup", "3");
  placeGenerations({0});
  QFile::remove(dataFolder() + "/dolka5.mdb");
  AutoBackup().run();
  EXPECT_EQ(generations(), expect({{0, "was 00"}}));
  EXPECT_TRUE(testsupport::msgBoxes().texts().isEmpty());

  setKey("AppPrgPath", "");
  AutoBackup().run();
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{"ソフトウェアをセットアップしてから実行してください。"});
}

// A settings file that cannot be read is said as such (it was taken for a
// missing setup), and no generation moves.
TEST(AutoBackup, AnUnreadableSettingsFileIsSaidAsSuch) {
  install();
  setKey("Backup", "3");
  placeGenerations({0});
  const QString file = common::mainSectionFile();
  ASSERT_TRUE(QFile::rename(file, file + ".kept"));
  ASSERT_TRUE(QDir().mkdir(file));  // there, but no file to read
  testsupport::msgBoxes().reset();
  AutoBackup().run();
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{"レジストリーを読み込めません。\r\n\r\n" + file});
  EXPECT_EQ(generations(), expect({{0, "was 00"}}));
  ASSERT_TRUE(QDir().rmdir(file));
  ASSERT_TRUE(QFile::rename(file + ".kept", file));
}
