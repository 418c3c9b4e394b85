/*
 * Checks RecordTable, which ties each column name to a control, a value kind and a display form.
 * showRow puts one stored value into a BoxModelBase and collectRow reads the box back as the value
 * to keep. show and collect do the same for a whole row in table order. The one table from table()
 * has eleven rows, one with no control and one with no display form, so the tests also check which
 * rows are shown and which are collected.
 */
#include <gtest/gtest.h>

#include <map>

#include "common/boxmodelbase.h"
#include "common/recordtable.h"
#include "testsupport/testsupport.h"

using namespace common;

namespace {

const RecordTable& table() {
  // A function-local static is built on first use and shared by every test. Only the name row
  // carries a step label and a 10-byte limit. The kind row names two controls, separated by a
  // comma, as one option group.
  static const RecordTable t({
      {"name", "Text1(1)", ValueKind::Text, DisplayForm::Text, "名前", {.bytes = 10}},
      {"code", "Text2", ValueKind::Trimmed, DisplayForm::Text},
      {"km", "Text36", ValueKind::Number, DisplayForm::Amount},
      {"cost", "Text3(1)", ValueKind::Number, DisplayForm::AmountZero},
      {"rate", "Text10(2)", ValueKind::Number, DisplayForm::Rate},
      {"count", "Label38", ValueKind::Number, DisplayForm::Plain},
      {"day", "DTPicker2", ValueKind::OptionalDate, DisplayForm::Date},
      {"sold", "Check1", ValueKind::YesNo, DisplayForm::Check},
      {"kind", "Option1,Option2", ValueKind::Code, DisplayForm::Options},
      {"written", "Label40", ValueKind::Text, DisplayForm::None},
      {"free", "", ValueKind::Text, DisplayForm::None},
  });
  return t;
}

// Each row shows its stored value in its box, and what the box then holds is
// written back as the value the column keeps.
TEST(RecordTable, ShowsEachFormAndCollectsWhatItShows) {
  // Numbers come back as qlonglong, so a stored int 1500000 must collect as qlonglong(1500000) to
  // compare equal.
  const struct {
    const char* column;
    QVariant stored;
    const char* shown;
    QVariant collected;
  } cases[] = {
      {"name", QString("山田　太郎"), "山田　太郎", QString("山田　太郎")},
      {"name", QVariant(), "", QString("")},  // Null shows empty, an empty box is never Null
      {"code", QString(" 12 "), " 12 ", QString("12")},
      {"km", 1500000, "1,500,000", qlonglong(1500000)},
      {"km", 0, "", qlonglong(0)},
      {"cost", 0, "0", qlonglong(0)},
      {"cost", QVariant(), "0", qlonglong(0)},
      {"rate", 2.5, "2.5", 2.5},
      {"count", QVariant(), "0", qlonglong(0)},
      {"day", QString("2024/02/29"), "2024/02/29", QString("2024/02/29")},
      {"day", QString("2024/02/29 00:00:00"), "2024/02/29", QString("2024/02/29")},
      {"day", QVariant(), "", QVariant()},  // no date is Null again
      {"sold", -1, "1", qlonglong(1)},
      {"sold", 0, "0", qlonglong(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " " + c.stored.toString().toStdString());
    BoxModelBase boxes;
    const RecordColumn* row = table().column(c.column);
    ASSERT_NE(row, nullptr);
    table().showRow(*row, c.stored, boxes);
    EXPECT_EQ(boxes.text(row->control), QString::fromUtf8(c.shown));
    const QVariant back = table().collectRow(*row, boxes);
    // Nullness is checked on its own as well as by equality, since the day row gives Null back
    // while the name row turns Null into an empty string.
    EXPECT_EQ(back.isNull(), c.collected.isNull());
    EXPECT_EQ(back, c.collected);
  }
}

TEST(RecordTable, OptionGroupsShowTheirCodeAndCollectTheOptionOn) {
  const struct {
    QVariant stored;
    const char* option1;
    const char* option2;
    qlonglong collected;
  } cases[] = {{1, "1", "0", 1}, {2, "0", "1", 2}, {7, "0", "0", 0}, {QVariant(), "0", "0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toString().toStdString());
    BoxModelBase boxes;
    // Option1 is turned on before each show, so the cases prove showRow also turns it off. A code
    // matching no option (7), or Null, leaves both off and collects 0.
    boxes.setText("Option1", "1");
    table().showRow(*table().column("kind"), c.stored, boxes);
    EXPECT_EQ(boxes.text("Option1"), c.option1);
    EXPECT_EQ(boxes.text("Option2"), c.option2);
    EXPECT_EQ(table().collectRow(*table().column("kind"), boxes), QVariant(c.collected));
  }
}

// A stored row is shown whole and written back from the boxes in table
// order, with each value's step; rows without a control or form stay out.
TEST(RecordTable, ShowsARowAndCollectsTheBoxesInTableOrder) {
  const std::map<QString, QVariant> stored = {{"name", "軽トラ"}, {"km", 42000}, {"kind", 2}, {"written", "x"}};
  BoxModelBase boxes;
  boxes.setText("Label40", "kept");
  // Columns missing from the map are given a Null QVariant.
  table().show([&](const QString& column) { return stored.contains(column) ? stored.at(column) : QVariant(); }, boxes);
  EXPECT_EQ(boxes.text("Text1(1)"), "軽トラ");
  EXPECT_EQ(boxes.text("Text36"), "42,000");
  EXPECT_EQ(boxes.text("Option2"), "1");
  EXPECT_EQ(boxes.text("Label40"), "kept") << "a row without a display form is written only";

  const BoundValues values = table().collect(boxes);
  QStringList columns;
  for (const BoundValue& v : values) columns << v.column;
  // written, which has a control but no form, is still collected, while free, which has no
  // control, is not.
  EXPECT_EQ(columns, (QStringList{"name", "code", "km", "cost", "rate", "count", "day", "sold", "kind", "written"}));
  EXPECT_EQ(values.front().step, "名前");
  // Indexes follow table order: 2 is km, and 8 is kind, which reads 2 back because Option2 is on.
  EXPECT_EQ(values[2].value, QVariant(qlonglong(42000)));
  EXPECT_EQ(values[8].value, QVariant(qlonglong(2)));
}

TEST(RecordTable, FindsRowsByColumnAndByControl) {
  // Column lookup ignores case ("KM" finds km), a control inside an option group finds its row,
  // and limitOf is null for a row with no byte limit.
  EXPECT_EQ(table().column("KM")->control, "Text36");
  EXPECT_EQ(table().control("Option2")->column, "kind");
  EXPECT_EQ(table().control("Text99"), nullptr);
  ASSERT_NE(table().limitOf("Text1(1)"), nullptr);
  EXPECT_EQ(table().limitOf("Text1(1)")->bytes, 10);
  EXPECT_EQ(table().limitOf("Text2"), nullptr);
}

}  // namespace
