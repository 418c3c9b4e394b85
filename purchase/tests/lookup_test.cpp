// The purchase screen's lookup window 窓.
#include <QApplication>
#include <QTableView>
#include <QTest>

#include <functional>

#include "common/tests/frame_fixture.h"
#include "purchase/purchaselookup_view.h"
#include "testsupport/wholedates.h"
#include "purchase/tests/fixture.h"

namespace purchasetest {
namespace {

using purchase::PurchaseLookup;

// Fixture with three transmission rows inserted out of code order, one of them nameless, and two
// suppliers, code "00" and "10".
class Lookup : public PurchaseDbTest {
 protected:
  void SetUp() override {
    PurchaseDbTest::SetUp();
    for (const auto& [co, na] : {std::pair{"02", "ＭＴ"}, std::pair{"01", "ＡＴ"}, std::pair{"03", ""}})
      schema::fixtures::addRow(db, "mt", {{"co", co}, {"na", na}});
    schema::fixtures::addRow(db, "siire", {{"co", "00"}, {"na", "個人"}});
    schema::fixtures::addRow(db, "siire", {{"co", "10"}, {"na", "オークション"}});
  }
  // Win_Ret is seeded with a non-empty answer so that each test can see load() clear it; any
  // previous lookup is replaced.
  PurchaseLookup& open(const QString& mode) {
    pickers::pickContext().Win_Mode = mode;
    pickers::pickContext().Win_Ret = "前の答え";
    lookup = std::make_unique<PurchaseLookup>(pickers::pickContext());
    lookup->load();
    return *lookup;
  }
  // den_no and iden_no both take the number; delfr 1 marks a deleted car that the stock list must
  // leave out.
  void addStock(const QString& number, const QString& date, const QString& name, int deleted = 0) {
    schema::fixtures::addRow(db, "zaiko", {{"den_no", number}, {"iden_no", number}, {"idate", date},
                                           {"t1_1", name}, {"t1_2", "G"}, {"delfr", deleted}});
  }
  std::unique_ptr<PurchaseLookup> lookup;
};

// Rows inserted as 02, 01, 03 are listed with code 01 (ＡＴ) first. A pick answers the name in
// Win_Ret and leaves Win_Kin as it was; picking a row past the three returns false.
TEST_F(Lookup, MastersListInCodeOrderAndAnswerTheName) {
  PurchaseLookup& l = open("mt");
  EXPECT_EQ(l.title(), "ミッション検索");
  EXPECT_EQ(pickers::pickContext().Win_Ret, "");
  ASSERT_EQ(l.list().rows.size(), 3u);
  EXPECT_EQ(l.list().text(0, "na"), "ＡＴ");
  pickers::pickContext().Win_Kin = "kept";
  EXPECT_TRUE(l.pick(0));
  EXPECT_EQ(pickers::pickContext().Win_Ret, "ＡＴ");
  EXPECT_EQ(pickers::pickContext().Win_Kin, "kept");
  EXPECT_TRUE(l.pick(2));  // a row without a name answers nothing
  EXPECT_EQ(pickers::pickContext().Win_Ret, "");
  EXPECT_FALSE(l.pick(7));
  EXPECT_EQ(l.list().columns[0].width, 1500);
  EXPECT_EQ(l.list().columns[1].width, 2800);
}

// A supplier pick answers its code in Win_Kin. On the screen, Label14_Click returns the box it
// filled; code "00" shows Frame5 and copies the code into Label57, and any other code hides the
// frame and empties Label57.
TEST_F(Lookup, SupplierAnswersItsCodeAndZeroZeroShowsTheIntakeFrame) {
  PurchaseLookup& l = open("siire");
  EXPECT_EQ(l.title(), "仕入先 検索");
  EXPECT_TRUE(l.pick(0));
  EXPECT_EQ(pickers::pickContext().Win_Kin, "00");

  standIn.answer("個人", "00");
  EXPECT_EQ(record.Label14_Click(), "Text2");
  EXPECT_TRUE(model.visible("Frame5"));
  EXPECT_EQ(model.text("Label57"), "00");
  standIn.answer("オークション", "10");
  record.Label14_Click();
  EXPECT_FALSE(model.visible("Frame5"));
  EXPECT_EQ(model.text("Label57"), "");
  EXPECT_EQ(model.text("Text2"), "オークション");
  EXPECT_EQ(record.Label14_Click(), "");  // closed without a pick: nothing changes
  EXPECT_EQ(model.text("Text2"), "オークション");
}

// With no answer, Label6_Click returns "" and the box keeps its text; with one, it returns the
// box's name and fills it.
TEST_F(Lookup, TransmissionCaptionFillsTheBox) {
  model.setText("Text1(3)", "CVT");
  EXPECT_EQ(record.Label6_Click(), "");
  EXPECT_EQ(model.text("Text1(3)"), "CVT");
  standIn.answer("ＡＴ");
  EXPECT_EQ(record.Label6_Click(), "Text1(3)");
  EXPECT_EQ(model.text("Text1(3)"), "ＡＴ");
}

// A name picked from a ledger lands as far as its box takes it: a longer one
// (a ledger written by hand or by an older version) is cut with the message,
// so the repair line's write no longer fails on it and nothing is cut unseen.
TEST_F(Lookup, APickedNameLongerThanItsBoxIsCutAndTold) {
  // Each case clicks one caption on the screen and returns the box the picked name went to.
  struct Case {
    const char* route;
    std::function<QString()> pick;
    const char* box;  // each takes 20 characters
  };
  const Case cases[] = {
      {"transmission", [this] { return record.Label6_Click(); }, "Text1(3)"},
      {"supplier", [this] { return record.Label14_Click(); }, "Text2"},
      {"repair", [this] { return record.Label28_Click(); }, "Text52"},
  };
  // fits is 20 characters, exactly the box's limit; over adds one more, 21.
  const QString fits(20, QChar(u'整')), over = fits + QChar(u'備');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    testsupport::msgBoxes().reset();
    standIn.answer(fits, "10");
    c.pick();
    EXPECT_EQ(model.text(c.box), fits);
    EXPECT_TRUE(testsupport::msgBoxes().texts().isEmpty());
    // The 21-character answer is cut back to the first 20 with one box; the 20-character answer
    // earlier gave none.
    standIn.answer(over, "10");
    c.pick();
    EXPECT_EQ(model.text(c.box), fits);
    EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{"最大文字数を超えました｡ "});
  }
  // The repair line then writes as it stands.
  testsupport::msgBoxes().reset();
  // With an amount in Text53, Command1_Click writes the repair line, and its name in zai_t_op is
  // the 20-character cut.
  model.setText("Text53", "1000");
  record.Command1_Click();
  EXPECT_TRUE(testsupport::msgBoxes().texts().isEmpty()) << testsupport::msgBoxes().texts().join('|').toStdString();
  EXPECT_EQ(db.scalar("SELECT na FROM zai_t_op").toString(), fits);
}

// The car marked deleted is left out, and the rest come in purchase-date order, so 2025/05/01
// precedes 2025/06/01. Each row holds date, name, grade and number, and a pick answers the number.
TEST_F(Lookup, StockListOmitsDeletedCarsInPurchaseDateOrder) {
  addStock("500003", "2025/05/01", "ノート");
  addStock("500001", "2025/06/01", "カローラ");
  addStock("500002", "2025/04/01", "売れた車", 1);
  PurchaseLookup& l = open("zaiko");
  EXPECT_EQ(l.title(), "在 庫 車 検 索");
  ASSERT_EQ(l.list().rows.size(), 2u);
  EXPECT_EQ(l.list().rows[0], (QStringList{"2025/05/01", "ノート", "G", "500003"}));
  EXPECT_TRUE(l.pick(0));
  EXPECT_EQ(pickers::pickContext().Win_Ret, "500003");
  EXPECT_EQ(l.list().columns[0].width, 1000);
  EXPECT_EQ(l.list().columns[2].width, 2600);
}

// The stock list's purchase date shows whole at design size.
TEST_F(Lookup, TheStockListShowsThePurchaseDateWhole) {
  // A single car whose date is the only row, so the first cell must show the full "2026/12/31" at
  // the window's design size.
  addStock("500001", "2026/12/31", "カローラ");
  pickers::pickContext().Win_Mode = "zaiko";
  purchase::PurchaseLookupView window(pickers::pickContext());
  window.open();
  auto* grid = window.grid("MSFlexGrid1");
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "2026/12/31");
  EXPECT_TRUE(testsupport::cellShowsWhole(*grid, 0, 0));
}

// Makers come from a separate maintenance database set as SeibiDb; a pick answers the name in both
// Win_Ret and Win_Kin.
TEST_F(Lookup, MakersComeFromTheLinkAndAnswerTwice) {
  auto seibi = schema::fixtures::makeDatabase(testsupport::testFolder() + "/meka7dat.mdb", schema::DatabaseKind::Maintenance);
  schema::fixtures::addRow(seibi, "syamei1", {{"co", "1"}, {"na", "トヨタ"}}, schema::DatabaseKind::Maintenance);
  common::SeibiDb() = seibi;
  PurchaseLookup& l = open("syamei1");
  EXPECT_EQ(l.list().columns[1].width, 3500);
  EXPECT_TRUE(l.pick(0));
  EXPECT_EQ(pickers::pickContext().Win_Ret, "トヨタ");
  EXPECT_EQ(pickers::pickContext().Win_Kin, "トヨタ");
}

// An unknown mode gives "選択不良", an empty table gives "データがありません", and a failing query gives one
// box titled Form_Load with no rows; Win_Ret stays empty in every case.
TEST_F(Lookup, UnknownModeEmptyListAndFailingQuery) {
  open("car");
  EXPECT_EQ(boxes(), QStringList{"選択不良"});
  EXPECT_EQ(pickers::pickContext().Win_Ret, "");
  testsupport::msgBoxes().reset();
  open("syuuri");
  EXPECT_EQ(boxes(), QStringList{"データがありません"});
  testsupport::msgBoxes().reset();
  db.execute("DROP TABLE siire");
  PurchaseLookup& l = open("siire");
  EXPECT_TRUE(l.list().rows.empty());
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "Form_Load ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(pickers::pickContext().Win_Ret, "");
}

// Row 1 of the code-ordered list is ＭＴ, so clicking it answers ＭＴ and unloads. Esc unloads with an
// empty answer. Widening the form is refused with a box and resets the width, while the grid's
// height follows the form's height less 1800 design units.
TEST_F(Lookup, WindowPicksByClickEscAnswersNothingAndWidthIsLimited) {
  pickers::pickContext().Win_Mode = "mt";
  purchase::PurchaseLookupView window(pickers::pickContext());
  window.open();
  auto* grid = window.grid("MSFlexGrid1");
  EXPECT_EQ(grid->model()->rowCount(), 3);
  const QRect second = grid->visualRect(grid->model()->index(1, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_TRUE(window.unloaded());
  EXPECT_EQ(pickers::pickContext().Win_Ret, "ＭＴ");

  purchase::PurchaseLookupView again(pickers::pickContext());
  again.open();
  frametest::activate(again.form());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(again.unloaded());
  EXPECT_EQ(pickers::pickContext().Win_Ret, "");

  purchase::PurchaseLookupView wide(pickers::pickContext());
  wide.open();
  testsupport::msgBoxes().reset();
  wide.form().resize(platform::forms::pixels(9000), wide.form().height());
  EXPECT_EQ(boxes(), QStringList{"幅は広げる事はできません。"});
  EXPECT_EQ(wide.form().width(), platform::forms::pixels(purchase::kLookupResetWidth));
  wide.form().resize(wide.form().width(), wide.form().height() + 150);
  EXPECT_EQ(wide.grid("MSFlexGrid1")->height(), wide.form().height() - platform::forms::pixels(1800));
}

// The list's Tab and Shift+Tab go to 終了, which Enter and Space press once:
// the window closes with nothing picked.
TEST_F(Lookup, TabReachesTheCloseButtonWhichEnterAndSpacePress) {
  // Four runs: Tab and Shift+Tab, each pressed with Return and with Space.
  for (const Qt::Key tab : {Qt::Key_Tab, Qt::Key_Backtab}) {
    for (const Qt::Key press : {Qt::Key_Return, Qt::Key_Space}) {
      SCOPED_TRACE(testing::Message() << "tab " << int(tab) << ", press " << int(press));
      pickers::pickContext().Win_Mode = "mt";
      purchase::PurchaseLookupView window(pickers::pickContext());
      window.open();
      frametest::activate(window.form());
      // The window opens with focus on the list, so the Tab always starts from the grid.
      ASSERT_EQ(QApplication::focusWidget(), window.grid("MSFlexGrid1"));
      QTest::keyClick(QApplication::focusWidget(), tab, tab == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      ASSERT_EQ(QApplication::focusWidget(), window.form().control("Bend"));
      QTest::keyClick(QApplication::focusWidget(), press);
      EXPECT_TRUE(window.unloaded());
      EXPECT_EQ(pickers::pickContext().Win_Ret, "");
    }
  }
}

}  // namespace
}  // namespace purchasetest
