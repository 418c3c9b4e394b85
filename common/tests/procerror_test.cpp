// The one procedure box: database errors reach the user as their number and
// the system's own Japanese description, never the engine's English; a
// handler bound through the form builder that throws shows the box and the
// window goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <future>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "common/ini.h"
#include "common/procerror.h"
#include "common/settingcatalogue.h"
#include "common/values.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/forms_events.h"
#include "platform/tablereader.h"
#include "testsupport/testsupport.h"

namespace {

using platform::Database;
using testsupport::msgBoxes;
namespace dberr = platform::dberr;

// The box `f` shows through the procedure box, as a trapped procedure shows it.
platform::MsgBoxCall boxOf(const std::function<void()>& f) {
  // The recorder is cleared first so only the box raised by f is counted.
  msgBoxes().reset();
  try {
    f();
  } catch (const std::exception& e) {
    // Only std::exception is caught; the box is titled from "Test".
    common::showProcedureError(QStringLiteral("Test"), e);
  }
  EXPECT_EQ(msgBoxes().calls().size(), 1u);
  // If no box was shown, an empty call is returned instead of reading front() of an empty list, so
  // the caller's checks fail rather than crash.
  return msgBoxes().calls().empty() ? platform::MsgBoxCall{} : msgBoxes().calls().front();
}

// Only ASCII letters count; digits, "\r" and Japanese text pass.
bool hasLatinLetters(const QString& text) {
  for (const QChar c : text)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return false;
}

TEST(ProcedureBox, DatabaseErrorsShowTheirNumberAndTheSystemsJapaneseText) {
  const QString path = testsupport::testFolder() + "/dolka5.mdb";
  {
    // Made in its own block so this connection closes before the file is opened again without
    // create. The checks make each insert below fail its own way: length(co) <= 4 rejects "12345",
    // co <> '' rejects "", typeof rejects "abc" in kin, and req is NOT NULL.
    Database db = Database::open(path, {.create = true});
    db.execute(
        "CREATE TABLE master (co TEXT NOT NULL PRIMARY KEY CONSTRAINT len_co CHECK (length(co) <= 4)"
        " CONSTRAINT nonempty_co CHECK (co <> ''), kin NUMERIC CONSTRAINT kind_kin CHECK"
        " (kin IS NULL OR typeof(kin) IN ('integer','real')), req TEXT NOT NULL DEFAULT '')");
    // Row "01" exists, so inserting it again hits the primary key.
    db.execute("INSERT INTO master (co) VALUES (?)", {"01"});
  }
  Database db = Database::open(path);
  const QString notADatabase = testsupport::testFolder() + "/not a database.mdb";
  {
    QFile f(notADatabase);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' make a file that opens but cannot be read as a database.
    f.write(QByteArray(4096, 'x'));
  }
  const struct {
    const char* what;
    std::function<void()> fails;
    int number;
    const char* text;
  } cases[] = {
      {"duplicate key", [&] { db.execute("INSERT INTO master (co) VALUES (?)", {"01"}); }, dberr::DuplicateKey,
       "重複する値があるため、テーブルを変更できませんでした。"},
      {"text too long", [&] { db.execute("INSERT INTO master (co) VALUES (?)", {"12345"}); }, dberr::TextTooLong,
       "フィールドに入力できる長さを超えています。"},
      {"Null in key", [&] { db.execute("INSERT INTO master (co) VALUES (?)", {QVariant()}); }, dberr::NullInKey,
       "主キーのフィールドを空にすることはできません。"},
      {"Null in a required column",
       [&] { db.execute("INSERT INTO master (co, req) VALUES (?, ?)", {"02", QVariant()}); },
       dberr::NullNotAllowed, "フィールドを空にすることはできません。"},
      {"empty text", [&] { db.execute("INSERT INTO master (co) VALUES (?)", {""}); }, dberr::EmptyNotAllowed,
       "フィールドに空の文字列を入れることはできません。"},
      {"text into a number", [&] { db.execute("INSERT INTO master (co, kin) VALUES (?, ?)", {"03", "abc"}); },
       dberr::TypeMismatch, "データ型が一致しません。"},
      {"no such table", [&] { db.execute("SELECT * FROM missing"); }, dberr::TableNotFound,
       "指定されたテーブルがデータベースにありません。"},
      {"no such column", [&] { db.execute("SELECT missing FROM master"); }, dberr::UnknownName,
       "指定されたフィールドがデータベースにありません。"},
      {"no current record",
       [&] {
         // The snapshot is empty, so reading a value has no current record.
         platform::Recordset rs = db.snapshot("SELECT * FROM master WHERE co = 'none'");
         (void)rs.value("co");
       },
       dberr::NoCurrentRecord, "カレントレコードがありません。"},
      {"field not in the recordset",
       [&] {
         platform::Recordset rs = db.snapshot("SELECT co FROM master");
         (void)rs.value("nothing");
       },
       dberr::ItemNotFound, "指定されたフィールドがありません。"},
      {"read-only database",
       [&] {
         // Opening read-only succeeds; only the write fails.
         Database ro = Database::open(path, {.readOnly = true});
         ro.execute("INSERT INTO master (co) VALUES (?)", {"09"});
       },
       dberr::ReadOnly, "データベースが読み取り専用のため、更新できません。"},
      {"missing file", [&] { Database::open(testsupport::testFolder() + "/missing.mdb"); }, dberr::FileNotFound,
       "データベースファイルが見つかりません。"},
      {"not a database", [&] { Database::open(notADatabase).scalar("SELECT COUNT(*) FROM sqlite_master"); },
       dberr::NotADatabase, "データベースファイルが壊れているか、データベースではありません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::MsgBoxCall box = boxOf(c.fails);
    EXPECT_EQ(box.title, "Test ﾌﾟﾛｼｰｼﾞｬｰ");
    // The box text is the error number, a carriage return, then the Japanese description.
    EXPECT_EQ(box.text, QString::number(c.number) + "\r" + QString::fromUtf8(c.text));
    EXPECT_FALSE(hasLatinLetters(box.text)) << box.text.toStdString();
  }
  // What the engine said stays with the error, for the log.
  try {
    db.execute("INSERT INTO master (co) VALUES (?)", {"01"});
    FAIL();
  } catch (const platform::DbError& e) {
    // The box hides the engine's text, but detail() keeps it: here SQLite's UNIQUE constraint
    // report.
    EXPECT_TRUE(e.detail().contains("UNIQUE")) << e.detail().toStdString();
  }
}

TEST(ProcedureBox, EveryMappedNumberHasAJapaneseText) {
  for (int number : {dberr::General, dberr::UpdateWithoutEdit, dberr::NoCurrentRecord, dberr::DuplicateKey,
                     dberr::FileNotFound, dberr::ReadOnly, dberr::FileInUse, dberr::CannotOpen,
                     dberr::NotADatabase, dberr::NullInKey, dberr::UnknownName, dberr::TableNotFound,
                     dberr::TextTooLong, dberr::RecordDeleted, dberr::Locked, dberr::ItemNotFound,
                     dberr::NullNotAllowed, dberr::EmptyNotAllowed, dberr::TypeMismatch}) {
    const QString text = platform::dbErrorText(number);
    EXPECT_FALSE(text.isEmpty()) << number;
    EXPECT_FALSE(hasLatinLetters(text)) << number;
  }
  // A description written for the user is kept; an English one is replaced.
  EXPECT_EQ(platform::DbError(3022, QStringLiteral("重複")).description(), "重複");
  // An English description is replaced by the mapped text for its number.
  EXPECT_EQ(platform::DbError(dberr::General, "database is not open").description(),
            platform::dbErrorText(dberr::General));
}

TEST(ProcedureBox, OtherErrorsShowTheirClassicNumbers) {
  // overflow_error maps to 6 with a fixed text; any other runtime_error gets 5 and its own
  // message, kept here because it is Japanese.
  EXPECT_EQ(boxOf([] { throw std::overflow_error("x"); }).text, "6\rオーバーフローしました。");
  EXPECT_EQ(boxOf([] { throw std::runtime_error("壊れています"); }).text, "5\r壊れています");
}

// What the system throws itself reaches the box in Japanese: a failure the
// clerk can meet says what happened (amounts that divide by zero, a table
// file that does not read), and a check that only a fault of the program
// trips (a settings key outside its series, an English text, a failed access
// of the library) says that it is the program's own error.
TEST(ProcedureBox, TheSystemsOwnErrorsAreToldInJapanese) {
  // Every check that only a fault of the program can trip ends in this one text under number 5.
  const QString programFault = QStringLiteral("5\rプログラム内部のエラーが発生しました。");
  const struct {
    const char* what;
    std::function<void()> f;
    QString expected;
  } cases[] = {
      {"amounts divided by zero", [] { (void)(common::Number(1100) / (common::Number(1) + common::Number(-1))); },
       QStringLiteral("11\r0 で除算しました。")},
      {"a fraction over zero", [] { (void)common::Number::fraction(1, 0); }, QStringLiteral("11\r0 で除算しました。")},
      {"an amount that does not fit",
       [] { (void)(common::Number::fraction(common::Number::Int(1) << 120, 1) * common::Number(1 << 20)); },
       QStringLiteral("6\rオーバーフローしました。")},
      {"a table file that does not read",
       [] { (void)platform::TableReader::open(testsupport::testFolder() + "/price.mdb"); },
       QStringLiteral("5\r%1 が見つかりません。").arg(testsupport::testFolder() + "/price.mdb")},
      {"a settings key outside its series", [] { (void)common::kSiireKin.at(common::kSiireKin.count + 1); },
       programFault},
      {"a setting the catalogue does not know", [] { (void)common::iniReaderByName()("NoSuchSetting"); },
       programFault},
      {"an English text", [] { throw std::runtime_error("no table price"); }, programFault},
      {"an English text quoting nothing Japanese", [] { throw std::runtime_error("Null in qty"); }, programFault},
      {"the library's range check", [] { (void)std::vector<int>().at(1); }, programFault},
      {"an empty optional", [] { (void)std::optional<int>().value(); }, programFault},
      {"a plain exception", [] { throw std::exception(); }, programFault},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString text = boxOf(c.f).text;
    EXPECT_EQ(text.toStdString(), c.expected.toStdString());
  }
}

// An error of the C++ library that reaches the box says why in the system's
// words, never the library's English ("std::bad_alloc", "filesystem error:
// cannot create directories: Permission denied [...]").
TEST(ProcedureBox, ErrorsOfTheLibraryAreToldInJapanese) {
  const struct {
    const char* what;
    std::function<void()> f;
    const char* expected;
  } cases[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, "7\rメモリが不足しています。"},
      {"a file system call",
       [] {
         // Library errors are told by their error code, not their message: EACCES as access
         // denied, EBUSY as file in use.
         throw std::filesystem::filesystem_error("cannot create directories", "/data/画像",
                                                 std::error_code(EACCES, std::generic_category()));
       },
       "5\rアクセスが拒否されました。"},
      {"a system call", [] { throw std::system_error(EBUSY, std::system_category(), "lock"); },
       "5\rファイルは使用中です。"},
      {"a library call of its own kind",
       [] { throw std::system_error(std::make_error_code(std::future_errc::broken_promise)); },
       "5\rシステムエラーが発生しました。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString text = boxOf(c.f).text;
    EXPECT_EQ(text.toStdString(), c.expected);
    EXPECT_FALSE(hasLatinLetters(text));
  }
}

// A handler bound through the form builder throws on its first click: the
// procedure box shows under the handler's name, the window stays, and the
// next clicks run the handlers again.
TEST(ProcedureBox, AThrowingHandlerShowsTheBoxAndTheWindowGoesOn) {
  // Installed before the handlers are bound, so a throw inside them ends in the procedure box
  // instead of leaving the event loop.
  common::installProcedureBox();
  QWidget window;
  window.resize(300, 100);
  auto* save = new QPushButton(QStringLiteral("保存"), &window);
  save->setGeometry(10, 10, 100, 30);
  auto* other = new QPushButton(QStringLiteral("修正"), &window);
  other->setGeometry(120, 10, 100, 30);
  int saves = 0, others = 0;
  platform::forms::bindHandler(save, &QPushButton::clicked, &window, QStringLiteral("保存_Click"), [&saves] {
    // Only the first click throws, so the second round below checks that the handler still runs.
    if (++saves == 1) throw platform::DbError(dberr::NoCurrentRecord, "no current record");
  });
  platform::forms::bindHandler(other, &QPushButton::clicked, &window, QStringLiteral("MedB_Click"), [&others] { ++others; });
  int presses = 0;
  // Bound to the press event of the same button whose click handler counts, so one click tests
  // both.
  platform::forms::bindEvent(other, QEvent::MouseButtonPress, QStringLiteral("MedB_MouseDown"), [&presses](QEvent*) {
    if (++presses == 1) throw std::runtime_error("押せません");
  });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Cleared after the window is shown, so only boxes from the clicks are counted.
  msgBoxes().reset();

  QTest::mouseClick(save, Qt::LeftButton);
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "保存_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  // NoCurrentRecord is shown as 3021 with its mapped text, not the English message passed in.
  EXPECT_EQ(msgBoxes().calls()[0].text, "3021\rカレントレコードがありません。");
  EXPECT_TRUE(window.isVisible());

  QTest::mouseClick(other, Qt::LeftButton);  // its press handler throws, its click still runs
  ASSERT_EQ(msgBoxes().calls().size(), 2u);
  EXPECT_EQ(msgBoxes().calls()[1].title, "MedB_MouseDown ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(msgBoxes().calls()[1].text, "5\r押せません");
  // The press handler's throw did not stop the click, and its box is titled with the event
  // handler's name.
  EXPECT_EQ(others, 1);

  QTest::mouseClick(save, Qt::LeftButton);
  QTest::mouseClick(other, Qt::LeftButton);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(others, 2);
  // The second round throws nothing, so no new box appears and both handlers count 2.
  EXPECT_EQ(msgBoxes().calls().size(), 2u);
  EXPECT_TRUE(window.isVisible());
}

}  // namespace

namespace {

TEST(ProcedureBox, AnEnglishReportQuotingAJapanesePathIsNotShown) {
  // The message holds Japanese letters only inside a quoted path; it is still English, so
  // description() gives the mapped text while detail() keeps "not found".
  const platform::DbError e(dberr::FileNotFound, "'/home/利用者/データ/dolka5.mdb' not found");
  EXPECT_EQ(e.description(), platform::dbErrorText(dberr::FileNotFound));
  EXPECT_TRUE(e.detail().contains("not found"));
}

}  // namespace
