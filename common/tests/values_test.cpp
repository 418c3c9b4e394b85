/*
 * Checks Number, an exact fraction type, and the helpers built on it. N_chk and parseNumber read
 * plain text, full-width typed forms and field values. The tests also cover the three rounding
 * modes, exact arithmetic and its errors, plain text output, conversions, and Zeiritu, which picks
 * a rate by date and kind. N_chk gives 0 wherever parseNumber gives no number, so the two are
 * checked together. Zeiritu reports a bad date in a message box, so its tests read the recorded
 * boxes.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include <stdexcept>

#include "common/values.h"
#include "common/valuestax.h"
#include "testsupport/testsupport.h"

using common::N_chk;
using common::Number;

namespace {

// Builds the exact fraction n/d, so frac(2469, 2) is 1234.5 with no binary rounding.
Number frac(long long n, long long d) { return Number::fraction(n, d); }

}  // namespace

TEST(NChk, ReadsTextsAsExactNumbers) {
  const struct {
    const char* text;
    Number expected;
  } cases[] = {
      {"1,234", 1234},          {"", 0},
      {"abc", 0},               {"-5", -5},
      {"20000001", 20000001},   {"16777217", 16777217},
      {"23,456,789", 23456789}, {"999,999,999", 999999999},
      {" 12 ", 12},             {"+7", 7},
      {"1,234.5", frac(2469, 2)}, {".5", frac(1, 2)},
      {"5.", 5},                {"-0.05", frac(-1, 20)},
      {"12,34", 1234},  // separators are not checked for grouping
      {"1,,2", 0},              {",1", 0},
      {"1,", 0},                {"1.2.3", 0},
      {"--1", 0},               {"12abc", 0},
      {"-", 0},                 {".", 0},
      {"1.000,5", 0},
      {"123456789012345678901", 0},  // beyond the exact range
  };
  // Every digit is kept: 16777217 is one past what a float holds exactly, yet it reads as itself.
  // Doubled or misplaced separators, doubled signs and a second point all give 0, never a partial
  // number.
  for (const auto& c : cases) EXPECT_EQ(N_chk(c.text), c.expected) << c.text;
}

// What the Japanese input method gives reads as the number the clerk meant;
// blanks inside the figures and other marks still make no number.
TEST(NChk, ReadsTypedJapaneseForms) {
  // parseNumber gives nullopt where N_chk gives 0, so text that is no number can be told apart
  // from a typed 0.
  const struct {
    const char* text;
    std::optional<Number> expected;
  } cases[] = {
      {"１５０００００", 1500000},     {"１，５００，０００", 1500000},
      {"−5", -5},                      {"－５", -5},
      {"＋７", 7},                     {"１２．５", frac(25, 2)},
      {"1,500,000円", 1500000},        {"１，５００，０００円", 1500000},
      {"¥1,500,000", 1500000},         {"￥１５００", 1500},
      {"-¥5", -5},                     {"¥-5", -5},
      {"　１２　", 12},                {" 1,500,000 円 ", 1500000},
      {"1 500 000", std::nullopt},     {"円", std::nullopt},
      {"¥", std::nullopt},             {"1,500円円", std::nullopt},
      {"円1500", std::nullopt},        {"１２ａ", std::nullopt},
      {"--5", std::nullopt},           {"5¥", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(common::parseNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(N_chk(c.text), c.expected.value_or(0)) << c.text;
  }
}

TEST(NChk, ReadsFieldValues) {
  EXPECT_EQ(N_chk(QVariant()), Number(0));
  // A typed but Null double reads as 0, just like an empty QVariant.
  EXPECT_EQ(N_chk(QVariant(QMetaType(QMetaType::Double))), Number(0)) << "Null";
  EXPECT_EQ(N_chk(QVariant(1234.0)), Number(1234));
  // The double 0.1 reads back as exactly 1/10, not as its binary approximation.
  EXPECT_EQ(N_chk(QVariant(0.1)), frac(1, 10));
  EXPECT_EQ(N_chk(QVariant(qint64(23456789))), Number(23456789));
  EXPECT_EQ(N_chk(QVariant(QString("1,234"))), Number(1234));
}

// halfEven sends a tie to the even neighbour (5/2 to 2, 7/2 to 4). halfAway moves a tie away from
// zero (-5/2 to -3). truncated drops the fraction toward zero (-27/10 to -2).
TEST(Number, RoundsTheThreeWays) {
  const struct {
    Number value;
    long long halfEven, halfAway, truncated;
  } cases[] = {
      {frac(5, 2), 2, 3, 2},    {frac(7, 2), 4, 4, 3},     {frac(-5, 2), -2, -3, -2},
      {frac(-7, 2), -4, -4, -3}, {frac(1, 2), 0, 1, 0},    {frac(-1, 2), 0, -1, 0},
      {frac(12, 5), 2, 2, 2},   {frac(13, 5), 3, 3, 2},    {frac(-27, 10), -3, -3, -2},
      {frac(1000000, 11), 90909, 90909, 90909},            {Number(7), 7, 7, 7},
  };
  for (const auto& c : cases) {
    const QString v = c.value.toPlainText();
    EXPECT_EQ(c.value.roundedHalfEven(), Number(c.halfEven)) << v.toStdString();
    EXPECT_EQ(c.value.roundedHalfAway(), Number(c.halfAway)) << v.toStdString();
    EXPECT_EQ(c.value.truncated(), Number(c.truncated)) << v.toStdString();
  }
}

TEST(Number, ArithmeticIsExact) {
  // 1.15 + 1.35 is exactly 5/2. 0.1 + 0.2 equals 0.3, which sums of doubles would not give.
  EXPECT_EQ(N_chk("1.15") + N_chk("1.35"), frac(5, 2));
  EXPECT_EQ(N_chk("0.1") + N_chk("0.2"), N_chk("0.3"));
  EXPECT_EQ(Number(23456789) * 3 - 1, Number(70370366));
  // 1100000 divided by 1.1 is exactly 1000000, which leaves 100000.
  EXPECT_EQ(Number(1100000) - Number(1100000) / (1 + N_chk("0.1")), Number(100000));
  EXPECT_LT(Number(-1), frac(-1, 2));
  EXPECT_GT(frac(1, 3), frac(33, 100));
  EXPECT_THROW(Number(1) / Number(0), std::domain_error);
  // 2^100 fits in Number::Int but its square does not, so the multiplication throws overflow_error
  // rather than wrapping.
  const Number huge = Number::fraction(Number::Int(1) << 100, 1);
  EXPECT_THROW(huge * huge, std::overflow_error);
}

TEST(Number, PlainTextAndConversions) {
  const struct {
    Number value;
    const char* text;
  } cases[] = {{59, "59"},       {frac(1, 2), "0.5"},   {frac(-5, 4), "-1.25"},
               {0, "0"},         {frac(1, 20), "0.05"}, {frac(1, 3), "0.333333333333333333"},
               {-20000001, "-20000001"}};
  // toPlainText writes no trailing zeros and stops a fraction that never ends at 18 decimals, as
  // 1/3 shows.
  for (const auto& c : cases) EXPECT_EQ(c.value.toPlainText(), QString(c.text));
  EXPECT_EQ(Number(20000001).toDouble(), 20000001.0);
  // wholeToInt64 drops the fraction (7/2 gives 3) and is empty when the whole part does not fit in
  // 64 bits. fromDouble is empty for infinity.
  EXPECT_EQ(frac(7, 2).wholeToInt64(), 3);
  EXPECT_FALSE(Number::fraction(Number::Int(1) << 100, 1).wholeToInt64());
  EXPECT_FALSE(Number::fromDouble(std::numeric_limits<double>::infinity()));
}

TEST(Zeiritu, RateByDayAndKind) {
  const auto rate = [](const char* text) { return N_chk(text); };
  const struct {
    QDateTime when;
    int kind;
    Number expected;
  } cases[] = {
      {QDateTime(QDate(2014, 3, 31), QTime(23, 59)), 1, rate("0.05")},
      {QDateTime(QDate(2014, 4, 1), QTime(0, 0)), 1, rate("0.08")},
      {QDateTime(QDate(2019, 9, 30), QTime(23, 59, 59)), 1, rate("0.08")},
      {QDateTime(QDate(2019, 10, 1), QTime(0, 0)), 1, rate("0.1")},
      {QDateTime(QDate(1999, 1, 1), QTime(0, 0)), 1, rate("0.05")},
      {QDateTime(QDate(2030, 1, 1), QTime(0, 0)), 0, rate("0.1")},
      {QDateTime(QDate(2016, 1, 1), QTime(0, 0)), 7, rate("0.08")},
      {QDateTime(QDate(2013, 1, 1), QTime(0, 0)), 2, 0},
      {QDateTime(QDate(2025, 1, 1), QTime(0, 0)), 2, 0},
  };
  // Each case is checked through both overloads, a QDateTime in a QVariant and the date alone. The
  // boundary cases sit a minute or a second either side of each change of rate. Kinds 0 and 7
  // follow the same dates as kind 1, and kind 2 gives 0 on any date.
  for (const auto& c : cases) {
    const std::string what = c.when.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(common::Zeiritu(QVariant(c.when), c.kind), c.expected) << what;
    EXPECT_EQ(common::Zeiritu(c.when.date(), c.kind), c.expected) << what;
  }
  // Slash-form text dates are read with or without a time, and none of these calls shows a box.
  EXPECT_EQ(common::Zeiritu(QVariant(QString("2019/10/01")), 1), rate("0.1"));
  EXPECT_EQ(common::Zeiritu(QVariant(QString("2014/3/31 23:59")), 1), rate("0.05"));
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

TEST(Zeiritu, NotADateSaysSoAndGivesZero) {
  EXPECT_EQ(common::Zeiritu(QVariant(QString("abc")), 1), Number(0));
  EXPECT_EQ(common::Zeiritu(QDate(), 1), Number(0));
  // An unreadable text and an invalid QDate each show one box and give 0. The box text carries the
  // text itself, or nothing for the QDate.
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList({"abc 日付不明", " 日付不明"}));

  testsupport::msgBoxes().reset();
  EXPECT_EQ(common::Zeiritu(QVariant(QString("abc")), 2), Number(0));
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty()) << "a welfare vehicle needs no date";
}
