/*
 * Tests setup's database, registry and menu steps, each called directly on a fixture installation:
 * replacing the databases from the templates, writing the default rows, the dated copy of the data
 * folder, removal, and the registry and menu passes. Tests that need an installed machine first
 * call install(), which runs the folder tree, registry, menu and database steps in that order and
 * then clears the recorded boxes. The box checks therefore see only the calls under test. The
 * fixture's fixed clock decides the name of the dated copy.
 */
#include "care/setupdatabases.h"
#include "care/setupini.h"
#include "care/setupmenu.h"
#include "care/setupregistry.h"
#include "care/tests/setup_fixture.h"
#include "platform/db.h"
#include "platform/msgbox.h"

using namespace care;
using namespace setup_fixture;
using platform::mb::No;
using platform::mb::Yes;

namespace {

// Texts of the message boxes recorded since the last reset, in the order they were shown.
QStringList boxes() { return testsupport::msgBoxes().texts(); }

class SetupDataTest : public SetupTest {
 protected:
  // An installation with data: registry written, both databases made.
  void install() {
    makeFolderTree(context.folders);
    Reg_MakeP(context);
    Menu_MakeP();
    ASSERT_TRUE(Db_Makep(context));
    // Without this reset, any boxes from the install steps would appear in each test's box
    // expectations.
    testsupport::msgBoxes().reset();
  }
  // Opens the main database again on each call, so every count reflects what is on disk at that
  // moment.
  int iniRows() {
    return platform::Database::open(data() + "/dolka5.mdb").scalar("SELECT count(*) FROM ini").toInt();
  }
};

}  // namespace

TEST_F(SetupDataTest, NewDatabasesReplaceTheOldOnesAndEmptyThePictures) {
  install();
  // A journal left beside the old database belongs to it and has to go with it.
  writeFile(data() + "/dolka5.mdb-journal", "journal of the old database");
  writeFile(data() + "/画像/ZA500001_251106093005.jpg", "picture");
  // Only files are emptied from the pictures folder, so a sub-folder and its contents must
  // survive.
  writeFile(data() + "/画像/keep/inner.txt", "a sub-folder is no picture");
  writeFile(program + "/Readme.txt", "新しい説明書");

  ASSERT_TRUE(Db_Makep(context));

  EXPECT_TRUE(boxes().isEmpty());
  // 267 is the full default set, and the count is not 534: the old database's rows do not add to
  // the new ones.
  EXPECT_EQ(iniRows(), 267);  // the old rows went with the old database
  EXPECT_FALSE(QFileInfo::exists(data() + "/dolka5.mdb-journal"));
  EXPECT_TRUE(QDir(data() + "/画像").entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(data() + "/画像/keep/inner.txt"));
  EXPECT_EQ(readAll(data() + "/Ver53.txt"), "新しい説明書");
  EXPECT_EQ(readAll(data() + "/Readme.txt"), "新しい説明書");
}

// What a setup or a conversion killed half-way left in the data folder goes
// with the new databases: copies never renamed into place, the mark of an
// unfinished conversion. Files of other names stay.
TEST_F(SetupDataTest, NewDatabasesTakeAwayWhatKilledRunsLeft) {
  install();
  // The shapes a killed run leaves: a hidden name, the file's name, ".new-" and a short suffix,
  // plus the unfinished-conversion mark. The kept names differ in the suffix or in the leading
  // dot, so removal must match the exact shape.
  const QStringList left = {".dolka5.mdb.new-Os7fRM", ".dolka5yot.mdb.new-a1B2c3", ".Readme.txt.new-xyzXYZ",
                            ".dolka53-convert-unfinished"};
  const QStringList kept = {".dolka5.mdb.new-mine.txt", "dolka5.mdb.new-Os7fRM"};
  for (const QString& name : left + kept) writeFile(data() + "/" + name, "left");
  ASSERT_TRUE(Db_Makep(context));
  for (const QString& name : left) EXPECT_FALSE(QFileInfo::exists(data() + "/" + name)) << name.toStdString();
  for (const QString& name : kept) EXPECT_TRUE(QFileInfo::exists(data() + "/" + name)) << name.toStdString();
}

TEST_F(SetupDataTest, MissingTemplateLeavesTheOldDatabaseInPlace) {
  install();
  const QByteArray before = readAll(data() + "/dolka5.mdb");
  const struct {
    const char* missing;
    bool mainKept;
  } cases[] = {{"motdolka5.ktw", true}, {"mot5yot.ktw", false}, {"Readme.txt", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    const QString moved = program + "/" + c.missing + ".away";
    // The missing file is moved aside and then moved back at the end of the loop, so each case
    // lacks only its own file.
    QFile::rename(program + "/" + c.missing, moved);
    testsupport::msgBoxes().reset();

    EXPECT_FALSE(Db_Makep(context));

    EXPECT_EQ(boxes(), QStringList{"データベースが作成できません。\r再インストールをして下さい。"});
    EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "データベース作成");
    EXPECT_TRUE(QFileInfo::exists(data() + "/dolka5.mdb"));
    EXPECT_TRUE(QFileInfo::exists(data() + "/dolka5yot.mdb"));
    if (c.mainKept) {
      EXPECT_EQ(readAll(data() + "/dolka5.mdb"), before);
    } else {
      EXPECT_EQ(iniRows(), 0);  // replaced from the template; the rows step was skipped
    }
    // Even a failed run leaves no hidden ".new-" copies behind.
    EXPECT_TRUE(QDir(data()).entryList({".*.new-*"}, QDir::Files | QDir::Hidden).isEmpty());
    QFile::rename(moved, program + "/" + c.missing);
  }
}

TEST_F(SetupDataTest, FailedDefaultRowsLeaveNoHalfTable) {
  makeFolderTree(context.folders);
  Reg_MakeP(context);
  {
    platform::Database db = platform::Database::open(data() + "/dolka5.mdb", {.create = true});
    // The CHECK rejects one of the default values, so the insert fails part-way. A count of 0
    // afterwards shows that the rows go in all together or not at all.
    db.execute("CREATE TABLE ini (ini_co TEXT, ini_na TEXT CHECK (ini_na <> '見本太郎'), ini_mna TEXT)");
  }
  EXPECT_FALSE(Ini_MakeP(context));
  EXPECT_EQ(testsupport::msgBoxes().calls().at(0).title, "Ini_MakeP ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(iniRows(), 0);

  // No database at all: the same box, nothing else.
  QFile::remove(data() + "/dolka5.mdb");
  testsupport::msgBoxes().reset();
  EXPECT_FALSE(Ini_MakeP(context));
  // With no database at all, the box text begins with an error number and a carriage return.
  EXPECT_TRUE(boxes().at(0).startsWith("3024\r"));
}

TEST_F(SetupDataTest, DefaultRowsAreStoredExactly) {
  // Blanks at both ends; the expected "OSBuild" value below drops the leading blank and keeps the
  // trailing one.
  context.machine.osBuild = " 6.1.0-18-amd64 ";
  const std::vector<IniRow> rows = defaultIniRows(context, "True", QDate(2025, 11, 20));
  // Collects every value stored under a key, in row order. A repeated key such as kobutu_Color
  // yields two entries, and an absent key yields an empty list.
  auto values = [&](const QString& key) {
    QStringList out;
    for (const auto& [k, v] : rows)
      if (common::keyName(k) == key) out << v;
    return out;
  };
  const struct {
    const char* key;
    QStringList values;
  } cases[] = {
      {"Zaiko_Layout", {" 0"}},
      {"OSBuild", {"6.1.0-18-amd64 "}},
      {"System_Nebiki_Na", {"            値引き　▲"}},
      {"kobutu_Color", {"1", "2"}},
      {"kobutu_Kakunin", {"運転免許書", "運転免許書"}},
      {"kobutu_AllDel", {"False"}},
      {"kobutu_TDenNo", {"1"}},
      {"Jyutyu_Bdate", {"2025/11/20"}},
      {"Jyutyu_Edate", {"2025/11/20"}},
      {"Siire_Kin10", {"200000"}},
      {"Siire_ITax09", {"False"}},
      {"Syokiti_Suu7_13", {"0"}},
      {"Syokiti_Na5_8", {""}},
      {"Kensa_Bottom", {"2880"}},
      {"Tuumon_Layout", {"9"}},
      {"Deve", {"True"}},
      {"System_Password", {""}},
      {"WebHelp", {"http://minazu.example/zolka5/53/help/index.html"}},
      {"Tuumon_Tantousya", {}},
      {"System_Seibi", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(values(c.key), c.values) << c.key;
  EXPECT_EQ(rows.size(), 267u);
  // The first and last rows pin the order, not just the contents.
  EXPECT_EQ(rows.front(), (IniRow{common::IniKey::BackUp, "8"}));
  EXPECT_EQ(rows.back(), (IniRow{common::IniKey::MailAddress, "support@minazu.example"}));
}

TEST_F(SetupDataTest, DatedCopyHoldsTheWholeDataFolder) {
  install();
  writeFile(data() + "/画像/ZA500001_251106093005.jpg", "picture");
  writeFile(data() + "/help/a.html", "help");

  ASSERT_TRUE(Set_DBDelP(context.folders));
  const QString copy = backup() + "/old_data/20251120_093005";
  EXPECT_EQ(readAll(copy + "/dolka5.mdb"), readAll(data() + "/dolka5.mdb"));
  EXPECT_EQ(readAll(copy + "/画像/ZA500001_251106093005.jpg"), "picture");
  EXPECT_EQ(readAll(copy + "/help/a.html"), "help");
  EXPECT_TRUE(QFileInfo(copy + "/tmp").isDir());
  // The copy's folders are the owner's only, as the data folder's are (they
  // had come out as the umask left them, 0755).
  const auto others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther |
                      QFile::ExeGroup | QFile::ExeOther;
  // The copy's folders must have no group or other bits, while the umask would give 0755.
  for (const QString& folder : {backup() + "/old_data", copy, copy + "/画像", copy + "/help", copy + "/tmp"})
    EXPECT_EQ(QFile::permissions(folder) & others, 0) << folder.toStdString();

  // A second copy in the same second overwrites the first's files and
  // keeps its others; nothing else is left in "old_data".
  writeFile(data() + "/help/a.html", "newer help");
  // The second copy still holds a Readme.txt equal to the program's, which the first copy took
  // from the data folder. That file no longer exists in the data folder, so it proves the first
  // copy's files are kept.
  ASSERT_TRUE(QFile::remove(data() + "/Readme.txt"));
  ASSERT_TRUE(Set_DBDelP(context.folders));
  EXPECT_EQ(readAll(copy + "/help/a.html"), "newer help");
  EXPECT_EQ(readAll(copy + "/Readme.txt"), readAll(program + "/Readme.txt"));
  // A single dated folder and no hidden working folder.
  EXPECT_EQ(QDir(backup() + "/old_data").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"20251120_093005"});
  EXPECT_EQ(QFile::permissions(copy) & others, 0);
  EXPECT_TRUE(boxes().isEmpty());

  // No data folder: the procedure's box, and the caller goes on.
  QDir(data()).removeRecursively();
  EXPECT_FALSE(Set_DBDelP(context.folders));
  EXPECT_EQ(testsupport::msgBoxes().calls().at(0).title, "Set_DBDelP ﾌﾟﾛｼｰｼﾞｬｰ");
}

TEST_F(SetupDataTest, RemovalCopiesTheDataBeforeItAsks) {
  install();
  bool copiedBeforeQuestion = false;
  // The responder notes whether the dated copy already exists when the removal question appears,
  // then answers No. Every other box gets its default answer.
  platform::setMsgBoxResponder([&](const platform::MsgBoxCall& call) {
    testsupport::msgBoxes().answer(call);
    if (call.text == "データベースと登録情報を削除しますか？") {
      copiedBeforeQuestion = QFileInfo::exists(backup() + "/old_data/20251120_093005/dolka5.mdb");
      return No;
    }
    return call.defaultAnswer();
  });

  EXPECT_FALSE(removeInstallation(context.folders));
  EXPECT_TRUE(copiedBeforeQuestion);
  EXPECT_EQ(boxes().at(0), "削除ファイルをチェックします。\r\n\r\n処理には、数分必要です。");
  // After No, the registry values and menu captions are still in place.
  EXPECT_EQ(reg("AppPath"), program);
  EXPECT_EQ(reg("estimate"), "見積書発行");
}

TEST_F(SetupDataTest, RemovalClearsRegistryAndMenuButNoFile) {
  const struct {
    bool appPathBlank;
    QStringList texts;
  } cases[] = {
      {false, {"削除ファイルをチェックします。\r\n\r\n処理には、数分必要です。", "データベースと登録情報を削除しますか？", "削除されました。"}},
      {true, {"削除ファイルをチェックします。\r\n\r\n処理には、数分必要です。", "データベースと登録情報を削除しますか？", "削除済です。"}},
  };
  for (const auto& c : cases) {
    install();
    // A blank AppPath changes only the last box, to the second case's text.
    if (c.appPathBlank) setReg("AppPath", "  ");
    setReg("ZipPassword", "kept");
    // Ok for the first notice, Yes for the removal question.
    testsupport::msgBoxes().queueAnswers({platform::mb::Ok, Yes});

    EXPECT_TRUE(removeInstallation(context.folders));

    EXPECT_EQ(boxes(), c.texts);
    for (const common::RegKey key : ownedRegistryKeys())
      EXPECT_TRUE(reg(common::keyName(key)).trimmed().isEmpty()) << common::keyName(key).toStdString();
    for (const MenuSlot& s : menuSlots()) EXPECT_EQ(reg(s.programKey), "");
    EXPECT_EQ(reg("menu3bc"), "");
    // ZipPassword is not among the cleared keys, and the database file remains on disk.
    EXPECT_EQ(reg("ZipPassword"), "kept");
    EXPECT_TRUE(QFileInfo::exists(data() + "/dolka5.mdb"));
  }
}

TEST_F(SetupDataTest, RegistryDeletionSparesBlankKeysAndUnrelatedGeometry) {
  setReg("Model", "   ");
  setReg("Ver", "5.3");
  setReg("Dolkabai", "AppDir", "/old/place");
  setReg("Dolka53ReSizu", "estimateW", "12000");
  setReg("Fast_Msg", "ON");
  Reg_DelP();
  EXPECT_TRUE(platform::settingKeys("KTW", "Dolka53").contains("Model"));
  // The blank-valued key stays, and so does its whitespace value.
  EXPECT_EQ(reg("Model"), "   ");
  EXPECT_EQ(reg("Ver"), "");
  EXPECT_EQ(platform::getSetting("KTW", "Dolkabai", "AppDir"), "");
  EXPECT_EQ(platform::getSetting("KTW", "Dolka53ReSizu", "estimateW"), "12000");
  EXPECT_EQ(reg("Fast_Msg"), "ON");

  // Deve follows the marker beside the programs, whatever it was before.
  for (const bool marker : {true, false}) {
    if (marker) writeFile(program + "/devmarker", "");
    else QFile::remove(program + "/devmarker");
    setReg("Deve", marker ? "False" : "True");
    Reg_MakeP(context);
    EXPECT_EQ(reg("Deve"), marker ? "True" : "False");
  }
  // Reg_MakeP writes Model again from the machine facts, even though Reg_DelP spared the blank
  // one.
  EXPECT_EQ(reg("Model"), context.machine.model);
}

TEST_F(SetupDataTest, MenuEntriesReturnToTheFactoryAssignment) {
  setReg("spareA", "   ");         // blank slot keys stay as they are
  setReg("spareB", "自社ソフト");  // a caption the user gave a spare slot goes
  setReg("estimate", "見積");
  setReg("menu2bc", " ");
  // Restores the factory captions and colours. A user's caption on a spare slot has its key
  // removed, while a blank slot key stays.
  Menu_MakeP();
  EXPECT_EQ(reg("spareA"), "   ");
  EXPECT_FALSE(platform::settingKeys("KTW", "Dolka53").contains("spareB"));
  EXPECT_EQ(reg("estimate"), "見積書発行");
  EXPECT_EQ(reg("ledger_staff"), "");
  EXPECT_EQ(reg("menu2bc"), "11664120");

  Menu_DelP();
  EXPECT_EQ(reg("spareA"), "   ");
  // Menu_DelP blanks the captions and colour keys but leaves the blank spare slot as it was.
  for (const char* key : {"estimate", "menu1bc", "menu2bc", "menu3bc", "ledger_taxins"}) EXPECT_EQ(reg(key), "") << key;
}
