// The sale screen as a clerk meets it: its window at the design places, the
// start, the keys and the end.
#include <gtest/gtest.h>

#include <QGroupBox>

#include "sale/tests/salewindow.h"

namespace saletest {
namespace {

class SaleScreenTest : public SaleWindowTest {};

TEST_F(SaleScreenTest, StartsOnANewSlipOfTheSaleDesign) {
  start();
  EXPECT_EQ(screen->form().windowTitle(), "車両販売処理");
  EXPECT_EQ(text("Label1"), "車両販売処理");
  EXPECT_EQ(text("Label999"), "000001");
  EXPECT_EQ(screen->slip().mode(), slips::SlipMode::New);
  // The link is off: no customer code, the kana box is labelled at 1450.
  EXPECT_FALSE(box("Text1")->isVisible());
  EXPECT_EQ(text("Label2"), "カ ナ");
  EXPECT_EQ(box("Label2")->x(), platform::forms::pixels(1450));
  // The designed weight-tax list only, although jyuu has rows.
  auto* weight = screen->form().control<QComboBox>("Combo3");
  ASSERT_EQ(weight->count(), 7);
  EXPECT_EQ(weight->itemText(0), "8,800");
  EXPECT_EQ(weight->itemText(6), "56,700");
  for (int i = 1; i <= 8; ++i) {
    auto* fees = screen->form().control<QComboBox>(QStringLiteral("Combo7(%1)").arg(i));
    ASSERT_EQ(fees->count(), 4) << i;
    EXPECT_EQ(fees->itemText(0), "希望番号") << i;
    EXPECT_EQ(fees->itemText(3), "陸送費") << i;
  }
  for (const QString& name : slips::saleWorkingLabels()) EXPECT_FALSE(box(name)->isVisible()) << name.toStdString();
  EXPECT_EQ(slips::saleWorkingLabels().size(), 21);
  EXPECT_TRUE(box("Command2")->isVisible());
  EXPECT_TRUE(box("PrintB")->isVisible());
}

}  // namespace
}  // namespace saletest
