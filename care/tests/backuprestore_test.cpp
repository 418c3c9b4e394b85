#include <gtest/gtest.h>

#include <QDirIterator>
#include <QStringDecoder>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "care/autobackup.h"
#include "care/backupmarker.h"
#include "care/backuprestore.h"
#include "care/dolkasettings.h"
#include "care/tests/care_fixture.h"
#include "care/zipp7.h"
#include "platform/clock.h"
#include "testsupport/smalldisk.h"

using namespace care;
using namespace care_fixture;
using namespace archive_fixture;
using platform::mb::No;
using platform::mb::Yes;

namespace {

const BackupRestore::PathChooser cancel = [](const QString&) -> std::optional<QString> { return std::nullopt; };

// The data folder's tree after a backup: dataTree() plus the marker.
Tree backedUpTree() {
  Tree tree = dataTree();
  tree["dolka53Bak.txt"] = readFile(dataFolder() + "/dolka53Bak.txt");
  return tree;
}

// Changes every kind of thing a restore must put back.
void changeData() {
  writeFile(dataFolder() + "/dolka5.mdb", "changed");
  QFile::remove(dataFolder() + "/order.txt");
  writeFile(dataFolder() + "/new.txt", "new");
  writeFile(dataFolder() + "/画像/new.jpg", "new picture");
  writeFile(dataFolder() + "/other/later.txt", "later");
}

}  // namespace

TEST(BackupRestore, BackupThenRestoreGivesBackTheDataByteForByte) {
  install();
  platform::setFixedNow(QDateTime(QDate(2025, 11, 6), QTime(9, 30, 5)));
  BackupRestore screen;
  QString proposed;
  const QString archive = folder("ドルカ53_saved.bks");
  screen.backup(choose(archive, &proposed));
  EXPECT_TRUE(proposed.endsWith("/ドルカ53_20251106_093005.bks")) << proposed.toStdString();
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{backupCompleted(archive)});
  const Tree saved = backedUpTree();

  changeData();
  testsupport::msgBoxes().reset();
  testsupport::msgBoxes().queueAnswers({Yes});
  EXPECT_TRUE(screen.restore(choose(archive)));
  Tree expected = saved;  // files and pictures from the archive, other folders as they are
  expected["other/later.txt"] = "later";
  EXPECT_EQ(readTree(dataFolder()), expected);
  EXPECT_EQ(testsupport::msgBoxes().texts(),
            QStringList({restoreQuestion(archive), "データを復元します。", "復元が完了しました。　有効にするため終了します。"}));
  // Nothing is left beside the data folder.
  EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"backup", "data"}));
  // The folders put back are the owner's only, as the files are (they had
  // come back as the umask left them, 0755).
  const auto others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther |
                      QFile::ExeGroup | QFile::ExeOther;
  QDirIterator sub(dataFolder(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (sub.hasNext()) {
    const QString path = sub.next();
    EXPECT_EQ(QFile::permissions(path) & others, 0) << path.toStdString();
  }
}

TEST(BackupRestore, AutomaticGenerationsAndCapitalBksKeepThePictures) {
  for (const char* name : {"ドルカ53.bk03", "ドルカ53_1.BKS"}) {
    SCOPED_TRACE(name);
    QDir(root()).removeRecursively();
    install();
    Tree archived = withMarker(dataTree());
    archived["画像/old.jpg"] = "archived picture";
    archived["dolka5.mdb"] = mainDatabase("archived main");
    const QString archive = archiveOf(archived, name);
    writeFile(dataFolder() + "/画像/current.jpg", "current picture");
    const Tree pictures = readTree(dataFolder() + "/画像");

    testsupport::msgBoxes().queueAnswers({Yes});
    EXPECT_TRUE(BackupRestore().restore(choose(archive)));
    EXPECT_EQ(readFile(dataFolder() + "/dolka5.mdb"), mainDatabase("archived main"));
    EXPECT_EQ(readTree(dataFolder() + "/画像"), pictures);
    EXPECT_EQ(readFile(dataFolder() + "/other/keep.txt"), "kept");
  }
}

// Each refusal shows its messages and leaves the data folder as it was.
TEST(BackupRestore, RefusedRestoresLeaveTheDataAsItWas) {
  Tree noSchedule = withMarker(dataTree());
  noSchedule.remove("dolka5yot.mdb");
  Tree noMarker = dataTree();
  struct Case {
    const char* name;
    std::function<QString()> archive;
    QStringList texts;  // a text ending in "*" matches by its beginning
  };
  const Case cases[] = {
      {"not a backup name", [] { return archiveOf(withMarker(dataTree()), "backup.bks"); },
       {"選択したファイルは、バックアップファイルではありません。"}},
      {"answered No", [] { return archiveOf(withMarker(dataTree()), "ドルカ53_no.bks"); },
       {"復元処理を実行しますか？"}},
      {"wrong password",
       [] {
         makeTree(folder("other"), withMarker(dataTree()));
         ZipMakeP(folder("other/"), folder("ドルカ53_pw.bks"), "another");
         return folder("ドルカ53_pw.bks");
       },
       {"復元処理を実行しますか？", "パスワードが違います。*", "データを展開出来ません。"}},
      {"damaged archive",
       [] {
         const QString path = archiveOf(withMarker(dataTree()), "ドルカ53_bad.bks");
         QByteArray bytes = readFile(path);
         bytes.chop(100);
         writeFile(path, bytes);
         return path;
       },
       {"復元処理を実行しますか？", "書庫を開けません。*", "データを展開出来ません。"}},
      {"dot-dot entry",
       [] {
         makeRawArchive(folder("ドルカ53_dd.bks"), {{"dolka53Bak.txt", kGoodMarker}, {"../dolka5.mdb", "evil"}});
         return folder("ドルカ53_dd.bks");
       },
       {"復元処理を実行しますか？", "書庫に安全でない名前が含まれているため展開できません。*", "データを展開出来ません。"}},
      {"other version",
       [] { return archiveOf(withMarker(dataTree(), "\"Ver_5.2_251110_CNa_x\",\" backup\",#2025-11-06#"), "ドルカ53_v.bks"); },
       {"復元処理を実行しますか？", "5.3 異なるバージョンのため、復元できません。"}},
      {"short marker", [] { return archiveOf(withMarker(dataTree(), "\"Ver_5.3_251110\""), "ドルカ53_s.bks"); },
       {"復元処理を実行しますか？", "バックアップテキスト異常のため、復元できません。"}},
      {"no marker", [=] { return archiveOf(noMarker, "ドルカ53_m.bks"); },
       {"復元処理を実行しますか？", "53\rファイルが見つかりません。*"}},
      {"no schedule database", [=] { return archiveOf(noSchedule, "ドルカ53_y.bks"); },
       {"復元処理を実行しますか？",
        "解凍されたデータ内に dolka5yot.mdb が有りません。\r\n\r\n　　　　　処理を中止します。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(testsupport::testFolder()).removeRecursively();
    QDir().mkpath(testsupport::testFolder());
    install();
    const QString archive = c.archive();
    writeFile(stagingFolder() + "/picture-waiting.jpg", "staged");
    testsupport::msgBoxes().reset();
    testsupport::msgBoxes().queueAnswers({QString(c.name) == "answered No" ? No : Yes});

    EXPECT_FALSE(BackupRestore().restore(choose(archive)));
    const QStringList texts = testsupport::msgBoxes().texts();
    ASSERT_EQ(texts.size(), c.texts.size()) << texts.join(" | ").toStdString();
    for (int i = 0; i < texts.size(); ++i) {
      // The question names the archive chosen.
      const QString want = c.texts[i] == "復元処理を実行しますか？" ? restoreQuestion(archive) : c.texts[i];
      EXPECT_TRUE(want.endsWith('*') ? texts[i].startsWith(want.chopped(1)) : texts[i] == want)
          << texts[i].toStdString();
    }
    EXPECT_EQ(readTree(dataFolder()), dataTree());
    // The staging folder is shared: what waits there stays, whatever the answer.
    EXPECT_EQ(readTree(stagingFolder()), (Tree{{"picture-waiting.jpg", "staged"}}));
    EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"backup", "data"}));
  }
}

// A data folder the clerk may not write (made read-only, or another user's)
// is never restored into: the restore builds the data beside the data folder
// and swaps the two through the folder holding them, which would take the
// folder from its owner, or leave the restored folder read-only with the
// mark of an unfinished restore in it. It is refused as a deletion of its
// files would be, and the data stays as it was.
TEST(BackupRestore, ADataFolderTheClerkMayNotWriteIsNotRestoredInto) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
  const QByteArray data = QFile::encodeName(dataFolder());
  const struct {
    const char* what;
    std::function<void()> asRoot;  // after the folders are the clerk's
    std::function<void()> asClerk;
  } cases[] = {
      {"read-only", [] {}, [&] { ::chmod(data.constData(), 0500); }},
      {"another user's", [&] { ::chown(data.constData(), 0, 0); ::chmod(data.constData(), 0755); }, [] {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(testsupport::testFolder()).removeRecursively();
    QDir().mkpath(testsupport::testFolder());
    install();
    const QString archive = archiveOf(withMarker(dataTree(), kGoodMarker), "ドルカ53_r.bks");
    changeData();
    const Tree before = readTree(dataFolder());
    const QString said = folder("said.txt");
    asOrdinaryUser(c.asRoot, [&] {
      c.asClerk();
      testsupport::msgBoxes().reset();
      testsupport::msgBoxes().queueAnswers({Yes});
      const bool restored = BackupRestore().restore(choose(archive));
      return QByteArray(restored ? "restored" : "refused") + "|" + testsupport::msgBoxes().texts().join("|").toUtf8();
    }, said);
    ::chmod(data.constData(), 0700);
    const QStringList texts = QString::fromUtf8(readFile(said)).split('|');
    ASSERT_EQ(texts.size(), 4) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts[0], "refused");
    EXPECT_EQ(texts[3], "75\r書き込めません。アクセスが拒否されました。 " + dataFolder()) << texts[3].toStdString();
    EXPECT_EQ(readTree(dataFolder()), before);
    EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"backup", "data"}));
  }
}

TEST(BackupRestore, BackupStopsQuietlyOrWithTheCompressError) {
  install();
  BackupRestore screen;
  // Cancelled dialog: no message, the marker is written all the same.
  screen.backup(cancel);
  EXPECT_TRUE(testsupport::msgBoxes().texts().isEmpty());
  EXPECT_TRUE(QFileInfo::exists(dataFolder() + "/dolka53Bak.txt"));

  // An archive that cannot be written: the archiver's text, naming the
  // archive as chosen, then 051.
  screen.backup(choose(folder("missing-folder/ドルカ53_x.bks")));
  const QStringList texts = testsupport::msgBoxes().texts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0].contains(folder("missing-folder/ドルカ53_x.bks") + "\n")) << texts[0].toStdString();
  EXPECT_FALSE(texts[0].contains(".part-")) << texts[0].toStdString();
  EXPECT_EQ(texts[1], "051 圧縮エラー");

  // A name the restore would refuse: told before anything is written, and
  // the earlier marker stays.
  testsupport::msgBoxes().reset();
  const QByteArray markerBefore = readFile(dataFolder() + "/dolka53Bak.txt");
  platform::setFixedNow(QDateTime(QDate(2031, 1, 2), QTime(3, 4, 5)));
  screen.backup(choose(folder("月末.bks")));
  platform::setFixedNow(QDateTime());
  EXPECT_EQ(testsupport::msgBoxes().texts(),
            QStringList{"ファイル名が「ドルカ53」で始まらないバックアップは復元できません。\r\n"
                        "「ドルカ53」で始まる名前で保存してください。"});
  EXPECT_FALSE(QFileInfo::exists(folder("月末.bks")));
  EXPECT_EQ(readFile(dataFolder() + "/dolka53Bak.txt"), markerBefore);

  // A database missing: nothing at all.
  testsupport::msgBoxes().reset();
  QFile::remove(dataFolder() + "/dolka53Bak.txt");
  QFile::remove(dataFolder() + "/dolka5yot.mdb");
  bool asked = false;
  screen.backup([&](const QString&) -> std::optional<QString> { asked = true; return folder("x.bks"); });
  EXPECT_FALSE(asked);
  EXPECT_TRUE(testsupport::msgBoxes().texts().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(dataFolder() + "/dolka53Bak.txt"));
}

TEST(BackupRestore, MarkerLineIsShiftJisWithCrLf) {
  install();
  platform::setFixedNow(QDateTime(QDate(2025, 11, 6), QTime(9, 30, 5)));
  writeBackupMarker(dataFolder());
  const QByteArray bytes = readFile(dataFolder() + "/dolka53Bak.txt");
  QStringDecoder sjis("Shift_JIS");
  EXPECT_EQ(QString(sjis(bytes)),
            "\"Ver_5.3_251110_CNa_テスト商会\",\" バックアップ作成日付  ドルカ53\",#2025-11-06#\r\n");
  EXPECT_EQ(readBackupMarker(dataFolder() + "/dolka53Bak.txt").mid(5, 3), "5.3");
}

TEST(BackupRestore, AnUnsetStagingFolderIsNeverCleared) {
  install();
  const QString archive = archiveOf(withMarker(dataTree()), "ドルカ53_a.bks");
  for (const QString& staging : {QString(), dataFolder(), root()}) {
    setKey("BackupTmpPath", staging);
    testsupport::msgBoxes().reset();
    testsupport::msgBoxes().queueAnswers({Yes});
    EXPECT_FALSE(BackupRestore().restore(choose(archive)));
    EXPECT_EQ(testsupport::msgBoxes().calls().size(), 1u);
    EXPECT_EQ(testsupport::msgBoxes().calls().front().title, " Command8_Click ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_EQ(readTree(dataFolder()), dataTree());
  }
}

// Archives whose folders and names hold a quote, a blank and Japanese: the
// backup writes the file named, its box names it, and the restore asks about
// that very file before it replaces the data.
TEST(BackupRestore, ArchivesInFoldersWithQuotesBlanksAndJapanese) {
  const QString paths[] = {
      folder("控え \"店\"/ドルカ53_\"月末\" 分.bks"),
      folder("usb stick/ドルカ53 控え.bks"),
      folder("引\"用/ドルカ53\".bks"),
  };
  for (const QString& archive : paths) {
    SCOPED_TRACE(archive.toStdString());
    QDir(root()).removeRecursively();
    install();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(archive).absolutePath()));
    testsupport::msgBoxes().reset();
    BackupRestore screen;
    screen.backup(choose(archive));
    ASSERT_EQ(testsupport::msgBoxes().texts(), QStringList{backupCompleted(archive)});
    const Tree saved = backedUpTree();

    changeData();
    testsupport::msgBoxes().reset();
    testsupport::msgBoxes().queueAnswers({Yes});
    EXPECT_TRUE(screen.restore(choose(archive)));
    ASSERT_FALSE(testsupport::msgBoxes().texts().isEmpty());
    EXPECT_EQ(testsupport::msgBoxes().texts().front(), restoreQuestion(archive));
    EXPECT_EQ(readFile(dataFolder() + "/dolka5.mdb"), saved["dolka5.mdb"]);
    EXPECT_EQ(readTree(dataFolder() + "/画像"), (Tree{{"ZA500001_251106093005.jpg", QByteArray(5000, 'p')}}));
  }
}

// A data folder on a disk left without a free byte, backed up onto another
// disk by the clerk or by the automatic backup: the marker cannot be
// rewritten in the data folder and no database can be copied beside it, yet
// the archive is written whole and carries today's marker. The data folder
// keeps its earlier marker, and nothing but the archive is left on either
// disk.
TEST(BackupRestore, AFullDataDiskStillBacksUpToAnotherDisk) {
  const QString usb = folder("usb/ドルカ53_full.bks");
  const QString generation = generationFolder() + "/" + generationName(0);
  const struct {
    const char* what;
    QString archive;
    std::function<void()> backUp;
    QStringList boxes;
  } cases[] = {
      {"by the clerk", usb, [&] { BackupRestore().backup(choose(usb)); }, {backupCompleted(usb)}},
      {"automatically", generation, [] { AutoBackup().run(); }, {}},
  };
  const QString disk = folder("small disk");
  const QString data = disk + "/データ";
  const qint64 diskBytes = 4 << 20;
  const QByteArray earlier = "\"Ver_5.3_251001_CNa_x\",\" backup\",#2025-10-01#";
  const Tree dataBefore = withMarker(dataTree(), earlier);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(root()).removeRecursively();
    QDir(folder("extracted")).removeRecursively();
    install();
    platform::setFixedNow(QDateTime(QDate(2025, 11, 6), QTime(9, 30, 5)));
    ASSERT_TRUE(QDir().mkpath(disk));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(c.archive).absolutePath()));
    const std::optional<QByteArray> said = testsupport::onSmallDisk(disk, diskBytes, [&]() -> QByteArray {
      makeTree(data, dataBefore);
      setKey("AppDatPath", data);
      setKey("HanPathName", data + "/dolka5.mdb");
      setKey("HanYotPathName", data + "/dolka5yot.mdb");
      if (!testsupport::fillDisk(disk + "/filler", diskBytes)) return "no filler";
      testsupport::msgBoxes().reset();
      c.backUp();
      // The automatic backup still holds its instance lock in the data folder.
      const auto dataNow = [&] {
        Tree tree = readTree(data);
        tree.remove(".autobackup-lock");
        return tree;
      };
      const QString out = folder("extracted");
      const bool opened = QFileInfo::exists(c.archive) && ZipOpenP(out, c.archive, archivePassword());
      const QStringList found = {
          "boxes: " + testsupport::msgBoxes().texts().join(" | "),
          "data folder as it was: " + QString(dataNow() == dataBefore ? "yes" : "no"),
          "on the full disk: " + QDir(disk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(", "),
          "beside the archive: " + QDir(QFileInfo(c.archive).absolutePath()).entryList(QDir::Files | QDir::Hidden).join(", "),
          "databases archived: " + QString(opened && readFile(out + "/dolka5.mdb") == mainDatabase() &&
                                                   readFile(out + "/dolka5yot.mdb") == scheduleDatabase()
                                               ? "yes"
                                               : "no"),
          "archived marker: " + (opened ? readBackupMarker(out + "/dolka53Bak.txt") : QString()),
      };
      return found.join("\n").toUtf8();
    });
    if (!said) GTEST_SKIP() << "no small file system can be mounted here";
    const QStringList expected = {
        "boxes: " + c.boxes.join(" | "),
        "data folder as it was: yes",
        "on the full disk: filler, データ",
        "beside the archive: " + QFileInfo(c.archive).fileName(),
        "databases archived: yes",
        "archived marker: " + backupMarkerLine(QDate(2025, 11, 6)),
    };
    EXPECT_EQ(said->toStdString(), expected.join("\n").toStdString());
  }
}
