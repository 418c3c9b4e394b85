#include "lists/registerentry.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "common/tests/frame_fixture.h"
#include "lists/registerentry_view.h"
#include "lists/tests/stocklist_fixture.h"
#include "testsupport/heldwritelock.h"
#include "testsupport/writesduringboxes.h"

using namespace lists;
using namespace liststest;

namespace {

class RegisterEntryTest : public StockTest {
 protected:
  void addRow(const char* no, const char* own, const char* purchase, const char* disposal = "", int deleted = 0) {
    schema::fixtures::addRow(db, "kobutu",
                             {{"den_no", no}, {"kden_no", no}, {"kdate", "2024/01/05"}, {"t1_1", "カローラ"},
                              {"t2", 1234567}, {"t4_7", own}, {"op1", purchase}, {"t4_10", disposal},
                              {"t4_1", "O'Neil"}, {"a_del", deleted}});
  }
  // The entry's window, open and active.
  static void show(RegisterEntryView& window) {
    window.open();
    frametest::activate(window.form());
  }
  QString column(const char* no, const char* name) {
    return db.scalar(QString("SELECT %1 FROM kobutu WHERE den_no = ?").arg(name), {no}).toString();
  }
  RegisterEntry entry;
};

TEST_F(RegisterEntryTest, OpensWithTheKindInForce) {
  addRow("Z1", "", "委託");
  addRow("Z2", "未処理", "買受", "売却");
  addRow("Z3", "買受", "委託", "何か");
  struct Case {
    const char* no;
    Intake intake;
    Disposal disposal;
  } cases[] = {{"Z1", Intake::Consigned, Disposal::Open},
               {"Z2", Intake::Bought, Disposal::Sold},
               {"Z3", Intake::Bought, Disposal::Open}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.no);
    ASSERT_TRUE(entry.open(c.no));
    EXPECT_EQ(entry.intake(), c.intake);
    EXPECT_EQ(entry.disposal(), c.disposal);
  }
  EXPECT_EQ(entry.text("DTPicker1"), "2024/01/05");
  EXPECT_EQ(entry.text("Text2"), "1,234,567");
  EXPECT_EQ(entry.text("Text4(1)"), "O'Neil");
  EXPECT_FALSE(entry.open("Z9"));
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{"Z9 該当データが有りません。"});
}

TEST_F(RegisterEntryTest, SaveWritesTheWindowsColumnsAndRestoresTheRow) {
  addRow("Z1", "", "委託", "", 1);
  ASSERT_TRUE(entry.open("Z1"));
  entry.setText("Text4(1)", "山田 '太郎'");
  entry.setText("Text3", "変えた品名");  // shown only: not written
  entry.setDisposal(Disposal::Open);
  ASSERT_TRUE(entry.save());
  EXPECT_EQ(column("Z1", "t4_7"), "委託");
  EXPECT_EQ(column("Z1", "t4_10"), "");
  EXPECT_EQ(column("Z1", "t4_1"), "山田 '太郎'");
  EXPECT_EQ(column("Z1", "t1_1"), "カローラ");
  EXPECT_EQ(column("Z1", "a_del"), "0");
}

TEST_F(RegisterEntryTest, LeavingAnOverLongBoxCutsItWithinFortyBytes) {
  struct Case {
    QString typed, kept;
    bool cut;
  } cases[] = {{QString(45, 'a'), QString(40, 'a'), true},
               {QString(25, u'あ'), QString(20, u'あ'), true},
               {QString(20, u'あ'), QString(20, u'あ'), false},
               {QString(39, 'a') + u'あ', QString(39, 'a'), true}};
  for (const Case& c : cases) {
    testsupport::msgBoxes().reset();
    entry.setText("Text4(1)", c.typed);
    EXPECT_EQ(entry.lostFocus("Text4(1)"), c.cut);
    EXPECT_EQ(entry.text("Text4(1)"), c.kept);
    EXPECT_EQ(testsupport::msgBoxes().texts(), c.cut ? QStringList{"最大文字数を超えました｡ "} : QStringList{});
  }
}

TEST_F(RegisterEntryTest, DeleteAsksAndAFailedWriteChangesNothing) {
  addRow("Z1", "買受", "");
  ASSERT_TRUE(entry.open("Z1"));
  testsupport::msgBoxes().queueAnswers({platform::mb::No});
  EXPECT_FALSE(entry.remove());
  EXPECT_EQ(column("Z1", "a_del"), "0");
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  EXPECT_TRUE(entry.remove());
  EXPECT_EQ(column("Z1", "a_del"), "1");
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "削除確認");

  // A write the database refuses: the box, and the row as it was.
  db.execute("CREATE TRIGGER refuse BEFORE UPDATE ON kobutu BEGIN SELECT RAISE(ABORT, 'refused'); END");
  testsupport::msgBoxes().reset();
  entry.setText("Text4(2)", "東京都");
  EXPECT_FALSE(entry.save());
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "WriB_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(column("Z1", "t4_2"), "");
  EXPECT_EQ(entry.text("Text4(2)"), "東京都");
}

TEST_F(RegisterEntryTest, ASaveOfARowRemovedMeanwhileSaysSo) {
  addRow("Z1", "", "委託");
  ASSERT_TRUE(entry.open("Z1"));
  db.execute("DELETE FROM kobutu WHERE den_no = 'Z1'");
  EXPECT_FALSE(entry.save());
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{"Z1 該当データが有りません。"});
}

// Two register rows with one den_no (as data carried over from elsewhere
// may hold, under two register numbers): the window shows one of them, and
// its save and its delete change that row only, never the other entry.
TEST_F(RegisterEntryTest, ASaveOrDeleteChangesOnlyTheRowTheWindowShows) {
  addRow("Z1", "", "委託");
  schema::fixtures::addRow(db, "kobutu", {{"den_no", "Z1"}, {"kden_no", "Z1B"}, {"kdate", "2024/01/06"},
                                          {"t1_1", "別の車"}, {"t4_1", "別の人"}, {"a_del", 1}});
  ASSERT_TRUE(entry.open("Z1"));
  const QString shown = entry.text("Text3") == "カローラ" ? "Z1" : "Z1B";
  const QString other = shown == "Z1" ? "Z1B" : "Z1";
  const auto of = [this](const QString& kden, const char* name) {
    return db.scalar(QString("SELECT %1 FROM kobutu WHERE kden_no = ?").arg(name), {kden}).toString();
  };
  const QString otherSeller = of(other, "t4_1"), otherDeleted = of(other, "a_del");
  entry.setText("Text4(1)", "書き換えた人");
  ASSERT_TRUE(entry.save());
  EXPECT_EQ(of(shown, "t4_1"), "書き換えた人");
  EXPECT_EQ(of(other, "t4_1"), otherSeller);
  EXPECT_EQ(of(other, "a_del"), otherDeleted);
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  ASSERT_TRUE(entry.remove());
  EXPECT_EQ(of(shown, "a_del"), "1");
  EXPECT_EQ(of(other, "t4_1"), otherSeller);
  EXPECT_EQ(of(other, "a_del"), otherDeleted);
}

// While the window is open the sale of the car writes its disposal into the
// row (date, buyer, address, "売却"). The window's save writes what its user
// changed and leaves the sale's columns as the sale wrote them; a column the
// user changed too takes the user's text.
TEST_F(RegisterEntryTest, ASaveKeepsWhatTheSaleWroteWhileTheWindowWasOpen) {
  const struct Case {
    const char* name;
    std::function<void(RegisterEntry&)> edit;
    const char* disposal;
    const char* buyer;
    const char* address;
  } cases[] = {
      {"address", [](RegisterEntry& e) { e.setText("Text4(2)", "東京都"); }, "売却", "買主 一郎", "東京都"},
      {"buyer", [](RegisterEntry& e) { e.setText("Text6", "買主 二郎"); }, "売却", "買主 二郎", ""},
      {"disposal", [](RegisterEntry& e) { e.setDisposal(Disposal::Returned); }, "返却", "買主 一郎", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db.execute("DELETE FROM kobutu");
    addRow("Z1", "", "委託");
    ASSERT_TRUE(entry.open("Z1"));
    platform::Database sale = platform::Database::open(data + "/dolka5.mdb");
    sale.execute("UPDATE kobutu SET kodate = '2024/03/01', t6 = '買主 一郎', t7 = '大阪府', t4_10 = '売却' "
                 "WHERE kden_no = 'Z1'");
    c.edit(entry);
    ASSERT_TRUE(entry.save());
    EXPECT_EQ(column("Z1", "t4_10"), c.disposal);
    EXPECT_EQ(column("Z1", "t6"), c.buyer);
    EXPECT_EQ(column("Z1", "t7"), "大阪府");
    EXPECT_EQ(column("Z1", "kodate"), "2024/03/01");
    EXPECT_EQ(column("Z1", "t4_7"), "委託");
    EXPECT_EQ(column("Z1", "t4_2"), c.address);
  }
}

// Another program holds the write lock past the wait: the save says so in
// the system's words and changes nothing; the window keeps what was typed,
// and pressed again once the lock is gone the save stores it.
TEST_F(RegisterEntryTest, ASaveWhileAnotherProgramWritesIsToldAndWorksWhenPressedAgain) {
  addRow("Z1", "", "委託");
  ASSERT_TRUE(entry.open("Z1"));
  entry.setText("Text4(2)", "東京都");
  testsupport::HeldWriteLock holding(data + "/dolka5.mdb");
  EXPECT_FALSE(entry.save());
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "WriB_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(testsupport::msgBoxes().texts()[0],
            "3260\rデータベースが他で使用中のため、更新できませんでした。");
  holding.release();
  EXPECT_EQ(column("Z1", "t4_2"), "");
  EXPECT_EQ(entry.text("Text4(2)"), "東京都");
  EXPECT_TRUE(entry.save());
  EXPECT_EQ(column("Z1", "t4_2"), "東京都");
}

// The row removed by another program: neither the save nor the delete keeps
// the write lock while its box waits, so the other program's saves go on.
TEST_F(RegisterEntryTest, AWriteOfARowRemovedMeanwhileLocksNothingWhileItSaysSo) {
  const std::function<bool(RegisterEntry&)> writes[] = {[](RegisterEntry& e) { return e.save(); },
                                                        [](RegisterEntry& e) { return e.remove(); }};
  for (const auto& write : writes) {
    addRow("Z1", "", "委託");
    ASSERT_TRUE(entry.open("Z1"));
    db.execute("DELETE FROM kobutu WHERE den_no = 'Z1'");
    testsupport::msgBoxes().reset();
    testsupport::msgBoxes().queueAnswers({platform::mb::Yes});  // the delete's question
    testsupport::WritesDuringBoxes during(data + "/dolka5.mdb");
    EXPECT_FALSE(write(entry));
    EXPECT_EQ(testsupport::msgBoxes().texts().last(), "Z1 該当データが有りません。");
    EXPECT_EQ(during.failures().back(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM kobutu").toInt(), 0);
  }
}

TEST_F(RegisterEntryTest, TheWindowSavesOnF12AfterTheBoxIsLeftAndEscWritesNothing) {
  addRow("Z1", "", "委託");
  ASSERT_TRUE(entry.open("Z1"));
  {
    RegisterEntryView window(entry);
    show(window);
    auto* name = window.form().control<QLineEdit>("Text4_1");
    name->setFocus();
    name->setText("佐藤");
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_TRUE(window.unloaded());
  }
  EXPECT_EQ(column("Z1", "t4_1"), "O'Neil");

  RegisterEntryView window(entry);
  show(window);
  EXPECT_TRUE(window.form().control<QRadioButton>("Option2")->isChecked());
  auto* seller = window.form().control<QLineEdit>("Text4_6");
  seller->setFocus();
  seller->setText(QString(40, 'a'));
  QTest::keyClick(seller, Qt::Key_F12);
  EXPECT_TRUE(window.unloaded());
  EXPECT_EQ(column("Z1", "t4_6"), QString(40, 'a'));
  EXPECT_EQ(column("Z1", "t4_7"), "委託");
}

// The purchase copies the owner's name and address of the inspection
// certificate into the seller's boxes as they are, so a stored address may
// hold more than the 40 bytes this window keeps. F12 or 保存 pressed in that
// box: its leaving step cuts it and says so, and the save waits with the
// focus in the box, the cut text shown and the register as it was; Esc then
// keeps the stored address whole, a second press stores what the box shows.
TEST_F(RegisterEntryTest, ASaveWaitsForTheBoxItsLeavingStepCut) {
  const QString address = QStringLiteral("東京都千代田区千代田一丁目一番一号　皇居外苑管理事務所気付");
  const QString cut = address.left(20);  // 40 bytes
  const struct {
    const char* name;
    bool thenEsc;
  } presses[] = {{"F12", false}, {"WriB", false}, {"F12", true}, {"WriB", true}};
  for (const auto& [name, thenEsc] : presses) {
    SCOPED_TRACE(std::string(name) + (thenEsc ? " then Esc" : " twice"));
    db.execute("DELETE FROM kobutu");
    addRow("Z1", "", "委託");
    db.execute("UPDATE kobutu SET t4_2 = ? WHERE den_no = 'Z1'", {address});
    ASSERT_TRUE(entry.open("Z1"));
    RegisterEntryView window(entry);
    show(window);
    auto* box = window.form().control<QLineEdit>("Text4_2");
    const auto press = [&] {
      if (name == std::string("F12")) QTest::keyClick(box, Qt::Key_F12);
      else QTest::mouseClick(window.form().control<QAbstractButton>(name), Qt::LeftButton);
    };
    box->setFocus();
    testsupport::msgBoxes().reset();
    press();
    EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{"最大文字数を超えました｡ "});
    EXPECT_FALSE(window.unloaded());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), cut);
    EXPECT_EQ(column("Z1", "t4_2"), address);
    if (thenEsc) {
      QTest::keyClick(box, Qt::Key_Escape);
      EXPECT_TRUE(window.unloaded());
      EXPECT_EQ(column("Z1", "t4_2"), address);
      continue;
    }
    press();
    EXPECT_TRUE(window.unloaded());
    EXPECT_EQ(column("Z1", "t4_2"), cut);
  }
}

// The age is a text like the other boxes of the person, and the purchase
// screen stores it as typed: full-width digits stay, and typing stops at the
// box's 10 bytes (a full-width character counts 2).
TEST_F(RegisterEntryTest, TheAgeAndTheNameKeepFullWidthDigitsAsTyped) {
  addRow("Z1", "", "委託");
  ASSERT_TRUE(entry.open("Z1"));
  RegisterEntryView window(entry);
  show(window);
  const auto type = [](QLineEdit* box, const QString& typed) {
    box->setFocus();
    box->selectAll();
    testsupport::enterText(box, testsupport::Entry::Keys, typed);
  };
  auto* age = window.form().control<QLineEdit>("Text4_3");
  auto* name = window.form().control<QLineEdit>("Text4_1");
  type(age, "３５歳くらい");
  EXPECT_EQ(age->text(), "３５歳くら");
  type(name, "佐藤１２");
  EXPECT_EQ(name->text(), "佐藤１２");
  QTest::keyClick(name, Qt::Key_F12);
  EXPECT_TRUE(window.unloaded());
  EXPECT_EQ(column("Z1", "t4_3"), "３５歳くら");
  EXPECT_EQ(column("Z1", "t4_1"), "佐藤１２");
}

}  // namespace
