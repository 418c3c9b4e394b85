// The order sheet prints the widest sale whole and readable: every amount at
// the edge of the range, either sign, every text of the slip as long as its
// column holds, and full option lines.
#include <gtest/gtest.h>

#include <QHash>


#include "sale/ordersheet.h"
#include "schema/fixtures.h"
#include "testsupport/printedtexts.h"

using namespace slips;

namespace {

// Counts, months and the rate keep their plain values: their boxes take two
// or three digits.
const schema::fixtures::Values kPlain = {{"date", "2025/06/05"}, {"tax", 0.1},  {"t6_1", 12},   {"t6_4", 36},
                                         {"t6_5", 37},           {"t10_3", 84}, {"t10_5", 14},  {"t10_7", 1},
                                         {"t10_9", 83},          {"t4_3", 36},  {"op1_2", 1},   {"t11_1", 99}};

OrderSheetInput widestSale(qint64 amount, const QHash<QString, QString>& settings) {
  QStringList kept;
  for (const auto& [column, value] : kPlain) kept << column;
  const auto values = schema::fixtures::widestValues("tyu_tmp", kPlain, amount, kept);
  QStringList columns;
  QVariantList row;
  for (const auto& [column, value] : values) columns << column, row << value;
  OrderSheetInput in;
  in.slip = platform::report::ReportRows(columns);
  in.slip.addRow(row);
  const QString name = testsupport::widestText(18);
  std::vector<OptionLine> lines(3, OptionLine{name, common::Number(amount)});
  in.lines = buildPrintLines({lines, lines}, PrintLineRules{});
  in.screen.discountCaption = QStringLiteral("値引き");
  in.screen.taxRate = QStringLiteral("10");
  in.screen.guarantee = QStringLiteral("9999");
  in.screen.warrantyGiven = true;
  in.setting = [settings](const QString& key) { return settings.value(key); };
  return in;
}

TEST(OrderSheetWidest, TheWidestSalePrintsWholeAndReadable) {
  const QHash<QString, QString> settings = {
      {"Tuumon_Layout", "9"}, {"Tuumon_Top", "500"}, {"Tuumon_Left", "300"}, {"Tuumon_Righ", "600"},
      {"Tuumon_Bottom", "200"}, {"Tuumon_Orientation", "2"}, {"System_HanNo", "2"}, {"System_Rentai", "0"},
      {"Tuumon_Company1", testsupport::widestText(30)}, {"Tuumon_Company2", testsupport::widestText(30)},
      {"Tuumon_Company3", testsupport::widestText(30)}, {"MyCompany_Kyoten", testsupport::widestText(20)},
      {"MyCompany_MyTel", "0000-00-0000"}};
  for (const qint64 amount : {999999999LL, -999999999LL}) {
    SCOPED_TRACE(amount);
    const OrderSheetRun run = runOrderSheet(widestSale(amount, settings));
    ASSERT_FALSE(run.model.pages.empty());
    testsupport::expectWholeAndReadable(run.model, "order-" + QString::number(amount));
  }
}

}  // namespace
