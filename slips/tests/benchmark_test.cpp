/*
 * Times the full recalculation a save or print runs, on a sale slip with every amount box filled
 * and the instalment plan on. The writer is replaced by a counter, so no database is touched. The
 * test reports microseconds per run and checks that the result still comes out.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <iostream>

#include "slips/slipamounts.h"
#include "slips/tests/slipfixture.h"

using namespace slips;
using namespace slips::testing;
using F = SlipField;

// Every amount box filled, the plan on: what a save or print recalculates.
TEST(SlipAmountsBenchmark, FullRecalculation) {
  const Boxes full = {
      {F::t5_1, "2,345,678"}, {F::t5_2, "45,678"},  {F::t5_4, "123,456"}, {F::t5_5, "12,000"},
      {F::t5_8, "300,000"},   {F::t5_9, "50,000"},  {F::t15, "1,800,000"}, {F::tax, "0.1"},
      {F::t6_2, "25,900"},    {F::t6_3, "12,300"},  {F::t6_6, "17,650"},  {F::t6_7, "60,000"},
      {F::t6_8, "1,500"},     {F::com3, "24,600"},  {F::t7_1, "30,000"},  {F::t7_2, "15,000"},
      {F::t7_3, "10,000"},    {F::t7_4, "20,000"},  {F::t7_5, "5,000"},   {F::t7_7, "3,000"},
      {F::t7_8, "2,000"},     {F::t8_1, "3,500"},   {F::t8_2, "2,750"},   {F::t8_3, "1,000"},
      {F::t8_5, "800"},       {F::t8_6, "400"},     {F::t13_1, "10,000"}, {F::t13_2, "2,000"},
      {F::t13_3, "1,500"},    {F::t13_4, "130"},    {F::t13_5, "380"},    {F::t9_10, "500,000"},
      {F::t9_11, "200,000"},  {F::t9_12, "10,000"}, {F::t10_2, "3.9"},    {F::t10_3, "60"},
      {F::t10_4, "50,000"},   {F::t10_5, "10"},
  };
  SlipAmounts slip = slipWith(variant::Sale, full, /*kappu=*/true);
  int writes = 0;
  // Counts write requests instead of writing the row.
  slip.setWriter([&](SlipWriter) { ++writes; });

  constexpr int kRuns = 100'000;
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kRuns; ++i) slip.recalcBeforeWrite();
  // Total nanoseconds become microseconds averaged over the runs: 2,500,000,000 ns in all gives
  // 2,500,000,000 / 1000 / 100,000 = 25 us per run.
  const double microseconds = double(timer.nsecsElapsed()) / 1000.0 / kRuns;

  std::cout << "[ benchmark ] full slip recalculation: " << microseconds << " us per run\n";
  RecordProperty("microseconds_per_recalculation", std::to_string(microseconds));
  // Each run asks for 13 writes, 1,300,000 in all; a different count means the recalculation's
  // write requests changed.
  EXPECT_EQ(writes, kRuns * 13);
  EXPECT_EQ(slip.text(F::t10_1).toStdString(), "2,074,866");
  EXPECT_FALSE(slip.text(F::t5_11).isEmpty());
}
