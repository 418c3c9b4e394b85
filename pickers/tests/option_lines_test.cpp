#include "pickers/option_lines.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

#include "common/amountbox.h"
#include "fixture.h"
#include "pickers/option_lines_view.h"
#include "testsupport/savebetweenreads.h"
#include "testsupport/screeninput.h"

using namespace pickers;
using namespace pickertest;

namespace {

class OptionLinesTest : public PickersTest {
 protected:
  void SetUp() override {
    PickersTest::SetUp();
    labels.Label999 = "000123";
  }
  void addLines(const QString& table, int n) {
    for (int i = 0; i < n; ++i) add(table, {{"den_no", "000123"}, {"na", QString("品%1").arg(i)}, {"kin", 1000}});
  }
  OptionLines opened(const HostProfile& host = estimateHost()) {
    OptionLines lines(host, labels, pick());
    lines.open();
    return lines;
  }
  QVariant stored(const QString& sql) { return main.scalar(sql); }
  // The window open and active over `host`'s lists; `lookup` stands for the
  // master lookup window.
  std::unique_ptr<OptionLinesView> openWindow(std::function<void()> lookup = [] {},
                                         const HostProfile& host = estimateHost()) {
    auto window = std::make_unique<OptionLinesView>(host, labels, pick(), std::move(lookup));
    window->open();
    activate(window->form());
    return window;
  }

  HostLabels labels;
};

TEST_F(OptionLinesTest, WriteNewAndCorrectedLines) {
  OptionLines lines = opened(salesOrderHost());
  EXPECT_EQ(lines.list(0).total, "0");
  EXPECT_EQ(lines.list(1).total, "0");
  lines.list(0).nameBox = "  フロアマット ";
  lines.list(0).amountBox = "15,000";
  EXPECT_EQ(lines.write(0), OptionLines::Outcome::Done);
  lines.list(1).nameBox = "寒冷地";
  lines.list(1).amountBox = "abc";  // not a number: 0
  EXPECT_EQ(lines.write(1), OptionLines::Outcome::Done);
  EXPECT_EQ(stored("SELECT na || '/' || kin || '/' || den_no FROM tyu_t_op1").toString(), "フロアマット/15000/000123");
  EXPECT_EQ(stored("SELECT kin FROM tyu_t_op2").toLongLong(), 0);
  EXPECT_EQ(lines.list(0).nameBox, "");
  EXPECT_EQ(lines.list(0).amountBox, "0");
  EXPECT_EQ(lines.list(0).count, "1");
  EXPECT_EQ(lines.list(0).total, "15000");

  lines.pickLine(0, 0);
  EXPECT_EQ(lines.list(0).amountBox, "15,000");
  EXPECT_TRUE(lines.list(0).deleteVisible);
  lines.list(0).amountBox = "1234567";
  EXPECT_EQ(lines.write(0), OptionLines::Outcome::Done);
  EXPECT_EQ(stored("SELECT count(*) FROM tyu_t_op1").toInt(), 1);
  EXPECT_EQ(lines.list(0).total, "1234567");

  lines.returnTotals();
  EXPECT_EQ(labels.Label71, "1234567");  // plain, not formatted
  EXPECT_EQ(labels.Label72, "0");
  EXPECT_EQ(stored("SELECT count(*) FROM mit_t_op1").toInt(), 0);  // the sale's own tables only
}

// Both lists are shown as one save left them: another program's save that
// lands while they are read goes in after them.
TEST_F(OptionLinesTest, BothListsOfOneSave) {
  add("mit_t_op1", {{"den_no", "000123"}, {"na", "前"}, {"kin", 1000}});
  add("mit_t_op2", {{"den_no", "000123"}, {"na", "前"}, {"kin", 2000}});
  const auto shown = [](const OptionLines& lines) {
    return QStringList{lines.list(0).lines.at(0).na, lines.list(0).total, lines.list(1).lines.at(0).na,
                       lines.list(1).total};
  };
  testsupport::SaveBetweenReads other(main.path(), "FROM mit_t_op2", [](platform::Database& o) {
    o.execute("UPDATE mit_t_op1 SET na = '後', kin = 3000");
    o.execute("UPDATE mit_t_op2 SET na = '後', kin = 4000");
  });
  const OptionLines lines = opened();
  ASSERT_TRUE(other.started());
  EXPECT_EQ(shown(lines), (QStringList{"前", "1000", "前", "2000"}));
  EXPECT_EQ(other.finish(), 0);
  EXPECT_EQ(shown(opened()), (QStringList{"後", "3000", "後", "4000"}));
}

TEST_F(OptionLinesTest, TwentyFourLinesAcrossBothLists) {
  addLines("mit_t_op1", 15);
  addLines("mit_t_op2", 8);
  OptionLines lines = opened();
  lines.list(1).nameBox = "二十四行目";
  EXPECT_EQ(lines.write(1), OptionLines::Outcome::Done);  // 23 → 24

  lines.list(0).nameBox = "二十五行目";
  EXPECT_EQ(lines.write(0), OptionLines::Outcome::Refused);
  EXPECT_EQ(lines.list(0).nameBox, "二十五行目");  // the boxes keep their text
  lines.pickLine(0, 0);
  lines.list(0).nameBox = "訂正";
  EXPECT_EQ(lines.write(0), OptionLines::Outcome::Refused);  // no correction either
  EXPECT_EQ(stored("SELECT count(*) FROM mit_t_op1 WHERE na = '訂正'").toInt(), 0);
  EXPECT_EQ(testsupport::msgBoxes().texts(), (QStringList{"最大登録数を超えます。", "最大登録数を超えます。"}));

  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  EXPECT_EQ(lines.remove(0), OptionLines::Outcome::Done);
  EXPECT_EQ(testsupport::msgBoxes().calls().back().title, "データ削除");
  EXPECT_EQ(testsupport::msgBoxes().calls().back().icon, platform::mb::Critical);
  EXPECT_EQ(lines.list(0).count, "14");
  lines.list(0).nameBox = "削除後の行";
  EXPECT_EQ(lines.write(0), OptionLines::Outcome::Done);
}

TEST_F(OptionLinesTest, RefusalsAndTheDeleteQuestion) {
  addLines("mit_t_op1", 2);
  OptionLines lines = opened();
  EXPECT_EQ(lines.write(0), OptionLines::Outcome::EmptyName);
  EXPECT_EQ(lines.remove(0), OptionLines::Outcome::Refused);
  EXPECT_EQ(testsupport::msgBoxes().texts(),
            (QStringList{"付属品・特別仕様内容を入力してください。", "削除するデータを選択してください。"}));

  lines.pickLine(0, 1);
  testsupport::msgBoxes().queueAnswers({platform::mb::No});
  EXPECT_EQ(lines.remove(0), OptionLines::Outcome::Refused);
  EXPECT_FALSE(lines.list(0).deleteVisible);
  EXPECT_EQ(stored("SELECT count(*) FROM mit_t_op1").toInt(), 2);
  EXPECT_EQ(testsupport::msgBoxes().calls().back().text, "データを削除しますか？");

  lines.pickLine(0, 9);  // no such line: nothing changes
  EXPECT_EQ(lines.list(0).nameBox, "品1");
}

TEST_F(OptionLinesTest, NameOverEighteenBytesIsCutToNineCharacters) {
  OptionLines lines = opened();
  struct Case {
    QString typed, kept;
  } cases[] = {
      {"あいうえおかきくけこ", "あいうえおかきくけ"},   // 20 bytes
      {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHI"},            // 19 bytes
      {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQR"},    // 18 bytes stay
      {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂ", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂ"},  // half-width kana: one byte each
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    testsupport::msgBoxes().reset();
    lines.list(0).nameBox = c.typed;
    EXPECT_EQ(lines.leaveName(0), c.kept != c.typed);
    EXPECT_EQ(lines.list(0).nameBox, c.kept);
    EXPECT_EQ(testsupport::msgBoxes().texts(),
              c.kept == c.typed ? QStringList{} : QStringList{"最大文字数を超えました｡ "});
  }
}

TEST_F(OptionLinesTest, MasterPickFillsTheBoxes) {
  OptionLines lines = opened();
  QString asked;
  EXPECT_TRUE(lines.masterPick(1, [&] {
    asked = pick().Win_Mode;
    pick().Win_Ret = "寒冷地仕様";
    pick().Win_Kin = "30000";
  }));
  EXPECT_EQ(asked, "op72");
  EXPECT_EQ(lines.list(1).nameBox, "寒冷地仕様");
  EXPECT_EQ(lines.list(1).amountBox, "30,000");
  EXPECT_FALSE(lines.masterPick(0, [&] { pick().Win_Ret.clear(); }));
  EXPECT_EQ(lines.list(0).nameBox, "");
  EXPECT_EQ(stored("SELECT count(*) FROM mit_t_op2").toInt(), 0);  // nothing written yet
}

// Amounts keep to the system's range where they come in: an accessory picked
// from a ledger row beyond it, a typed amount beyond it, and a line that
// takes its list's total beyond it are refused with the range message.
TEST_F(OptionLinesTest, AmountsBeyondTheRangeAreRefusedWhereTheyComeIn) {
  const QString range = QString::fromUtf16(common::kAmountRangeMessage);
  OptionLines lines = opened(salesOrderHost());
  EXPECT_FALSE(lines.masterPick(0, [&] {
    pick().Win_Ret = "フロアマット";
    pick().Win_Kin = "999999999999";
  }));
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{range});
  EXPECT_EQ(lines.list(0).nameBox, "");

  testsupport::msgBoxes().reset();
  lines.list(0).amountBox = "15,000";
  lines.enterAmount(0);
  lines.list(0).amountBox = "12345678901234567890";
  lines.leaveAmount(0);
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{range});
  EXPECT_EQ(lines.list(0).amountBox, "15,000");

  testsupport::msgBoxes().reset();
  lines.list(0).nameBox = "マット";
  lines.list(0).amountBox = "999,999,999";
  EXPECT_EQ(lines.write(0), OptionLines::Outcome::Done);
  EXPECT_EQ(stored("SELECT kin FROM tyu_t_op1").toLongLong(), 999999999);
  lines.list(0).nameBox = "バイザー";
  lines.list(0).amountBox = "15,000";
  EXPECT_EQ(lines.write(0), OptionLines::Outcome::Refused);
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{range});
  EXPECT_EQ(stored("SELECT count(*) FROM tyu_t_op1").toInt(), 1);
  EXPECT_EQ(lines.list(0).total, "999999999");
}

TEST_F(OptionLinesTest, WorkingLabelsFollowSystemBg) {
  struct Case {
    const char* value;
    bool shown;
  } cases[] = {{"0", false}, {"1", true}, {nullptr, false}, {"abc", false}};
  for (const Case& c : cases) {
    main.execute("DELETE FROM ini");
    if (c.value) main.execute("INSERT INTO ini (ini_co, ini_na) VALUES ('System_bg', ?)", {c.value});
    EXPECT_EQ(opened().workingLabelsVisible(), c.shown) << (c.value ? c.value : "(none)");
  }
}

TEST_F(OptionLinesTest, WindowWritesAndCloseBoxHandsOverNoTotals) {
  addLines("sin_t_op1", 1);
  labels.Label71 = "host";
  const auto window = openWindow([] {}, newCarEntryHost());
  auto& form = window->form();
  auto* grid = window->grid("MSFlexGrid1(0)");
  EXPECT_EQ(grid->model()->rowCount(), 1);
  // The open window leaves the database to the other programs.
  EXPECT_EQ(testsupport::errorOf([this] {
              platform::Database::open(main.path()).execute("UPDATE sin_t_op1 SET kin = kin");
            }),
            0);
  auto* name = form.control<QLineEdit>("Text3(1)");
  name->setFocus();
  typeText(name, "寒冷地");
  QTest::keyClick(name, Qt::Key_Return);
  auto* amount = form.control<QLineEdit>("Text4(1)");
  EXPECT_TRUE(amount->hasFocus());
  typeText(amount, "2500");
  QTest::keyClick(amount, Qt::Key_Return);
  EXPECT_TRUE(form.control<QPushButton>("Command1(1)")->hasFocus());
  EXPECT_EQ(amount->text(), "2,500");
  form.control<QPushButton>("Command1(1)")->click();
  EXPECT_EQ(window->grid("MSFlexGrid1(1)")->model()->rowCount(), 1);
  EXPECT_TRUE(name->hasFocus());

  testsupport::clickCell(grid, 0);
  EXPECT_EQ(form.control<QLineEdit>("Text3(0)")->text(), "品0");
  EXPECT_TRUE(form.control<QPushButton>("Command2(0)")->isVisible());
  grab(form, "option_lines");

  form.close();
  EXPECT_TRUE(window->unloaded());
  EXPECT_EQ(labels.Label71, "host");
  EXPECT_EQ(stored("SELECT kin FROM sin_t_op2").toLongLong(), 2500);
}

// The line clicked for correction stays highlighted, also among lines that
// read alike, until it is written or deleted; a master pick for it keeps it.
TEST_F(OptionLinesTest, TheLinePickedForCorrectionStaysHighlighted) {
  addLines("mit_t_op1", 3);
  main.execute("UPDATE mit_t_op1 SET na = '同じ品'");
  const auto window = openWindow([this] {
    pick().Win_Ret = "マスタ品";
    pick().Win_Kin = "500";
  });
  auto& form = window->form();
  auto* grid = window->grid("MSFlexGrid1(0)");
  const auto highlighted = [grid] {
    QList<int> rows;
    for (const QModelIndex& r : grid->selectionModel()->selectedRows()) rows.push_back(r.row());
    return rows;
  };
  EXPECT_EQ(highlighted(), QList<int>{});
  testsupport::clickCell(grid, 2);
  EXPECT_EQ(form.control<QLabel>("Label5(0)")->text(),
            stored("SELECT MAX(id) FROM mit_t_op1").toString());
  EXPECT_EQ(highlighted(), QList<int>{2});
  QTest::mouseClick(form.control<QLabel>("Label3(0)"), Qt::LeftButton);
  EXPECT_EQ(form.control<QLineEdit>("Text3(0)")->text(), "マスタ品");
  EXPECT_EQ(highlighted(), QList<int>{2});
  form.control<QPushButton>("Command1(0)")->click();
  EXPECT_EQ(stored("SELECT na FROM mit_t_op1 ORDER BY id DESC").toString(), "マスタ品");
  EXPECT_EQ(highlighted(), QList<int>{});
}

// An amount beyond the range, typed and left by Enter, is refused and the
// focus comes back to its box with the amount it held: it was left on 書込,
// where the next Enter wrote the line at the amount put back.
TEST_F(OptionLinesTest, ARefusedAmountKeepsTheFocusInItsBox) {
  const auto window = openWindow();
  auto& form = window->form();
  auto* name = form.control<QLineEdit>("Text3(0)");
  auto* amount = form.control<QLineEdit>("Text4(0)");
  name->setFocus();
  typeText(name, "マット");
  QTest::keyClick(name, Qt::Key_Return);
  ASSERT_TRUE(amount->hasFocus());
  typeText(amount, "1234567890");
  QTest::keyClick(amount, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{QString::fromUtf16(common::kAmountRangeMessage)});
  EXPECT_TRUE(amount->hasFocus());
  EXPECT_EQ(amount->text(), "0");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(stored("SELECT count(*) FROM mit_t_op1").toInt(), 0);

  // Corrected, the line is written at the amount typed.
  amount->setFocus();
  typeText(amount, "15000");
  QTest::keyClick(amount, Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(stored("SELECT kin FROM mit_t_op1").toLongLong(), 15000);
}

// A line pressed while the amount being typed is refused, the mouse let go
// over the message: the press does nothing. The line picked before stays in
// the boxes and highlighted, the line 削除 deletes.
TEST_F(OptionLinesTest, ALinePressedOutOfARefusedAmountIsNotHighlighted) {
  addLines("mit_t_op1", 2);
  const auto window = openWindow();
  auto& form = window->form();
  auto* grid = window->grid("MSFlexGrid1(0)");
  testsupport::clickCell(grid, 0);
  auto* amount = form.control<QLineEdit>("Text4(0)");
  amount->setFocus();
  QApplication::processEvents();
  typeText(amount, "1234567890");
  {
    testsupport::RealMsgBoxes boxes(testsupport::RealMsgBoxes::Mouse::ReleasedOver);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, testsupport::cellCentre(grid, 1, 0));
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf16(common::kAmountRangeMessage)});
  }
  EXPECT_TRUE(amount->hasFocus());
  EXPECT_EQ(form.control<QLineEdit>("Text3(0)")->text(), "品0");
  const QModelIndexList highlighted = grid->selectionModel()->selectedRows();
  ASSERT_EQ(highlighted.size(), 1);
  EXPECT_EQ(highlighted[0].row(), 0);
}

// The keys move the grid's highlight from line to line: the line they stop
// at is the one picked, shown in the boxes and highlighted, and the one 削除
// deletes, as the line clicked is.
TEST_F(OptionLinesTest, TheLineReachedByKeysIsTheOnePicked) {
  addLines("mit_t_op1", 3);
  const auto window = openWindow();
  auto& form = window->form();
  auto* grid = window->grid("MSFlexGrid1(0)");
  testsupport::clickCell(grid, 2);
  ASSERT_EQ(form.control<QLineEdit>("Text3(0)")->text(), "品2");
  const struct {
    Qt::Key press;
    int row;
  } steps[] = {{Qt::Key_Up, 1}, {Qt::Key_Up, 0}, {Qt::Key_Down, 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.press);
    QTest::keyClick(grid, step.press);
    QApplication::processEvents();
    EXPECT_EQ(form.control<QLineEdit>("Text3(0)")->text(), QString("品%1").arg(step.row));
    const QModelIndexList chosen = grid->selectionModel()->selectedRows();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].row(), step.row);
  }
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  form.control<QPushButton>("Command2(0)")->click();
  EXPECT_EQ(stored("SELECT group_concat(na) FROM mit_t_op1").toString(), "品0,品2");
}

// An amount box entered by a click, wherever the click lands, holds its
// amount selected whole: what is typed replaces it, never joins it.
TEST_F(OptionLinesTest, AnAmountEnteredByAClickIsReplacedByWhatIsTyped) {
  addLines("mit_t_op1", 1);
  const auto window = openWindow();
  auto& form = window->form();
  auto* grid = window->grid("MSFlexGrid1(0)");
  testsupport::clickCell(grid, 0);
  auto* amount = form.control<QLineEdit>("Text4(0)");
  ASSERT_EQ(amount->text(), "1,000");

  QTest::mouseClick(amount, Qt::LeftButton, {}, QPoint(3, amount->height() / 2));  // before the figure
  QApplication::processEvents();
  typeText(amount, "10000");
  EXPECT_EQ(amount->text(), "10000");
}

}  // namespace
