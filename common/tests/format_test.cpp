/*
 * Checks formatNumber and formatDate against tables of input, pattern and expected text, comparing
 * each formatted result and streaming the input into any failure message. The number rows show
 * halves rounding away from zero. They show '#' digits giving empty text for a value that rounds
 * to zero, and '0' digits padding to their count. A round-trip test parses the Yen-formatted text
 * back and compares it with roundedHalfAway. The date rows use fixed date-times, so each expected
 * string is exact.
 */
#include <gtest/gtest.h>

#include "common/format.h"

using common::formatDate;
using common::formatNumber;
using common::N_chk;

// "2.5" gives "3" and "-2.5" gives "-3", so halves go away from zero rather than to even. "0.4"
// under "#,###" is empty because no '0' forces a digit, while "-0.4" under "#,##0" prints "0" with
// no sign. "999999.5" carries into a new group as "1,000,000". "1234567" under "000000" shows that
// the zeros set a minimum width, not a maximum.
TEST(FormatNumber, EveryPatternOfTheScreens) {
  const struct {
    const char* value;
    const char16_t* pattern;
    const char* expected;
  } cases[] = {
      {"0", u"#,###", ""},
      {"1234567", u"#,###", "1,234,567"},
      {"23456789", u"#,###", "23,456,789"},
      {"20000001", u"#,###", "20,000,001"},
      {"999", u"#,###", "999"},
      {"-1234", u"#,###", "-1,234"},
      {"2.5", u"#,###", "3"},
      {"-2.5", u"#,###", "-3"},
      {"3.5", u"#,###", "4"},
      {"0.4", u"#,###", ""},
      {"-0.4", u"#,###", ""},
      {"0.5", u"#,###", "1"},
      {"999999.5", u"#,###", "1,000,000"},
      {"0", u"#,##0", "0"},
      {"-0.4", u"#,##0", "0"},
      {"-0.5", u"#,##0", "-1"},
      {"172727.27", u"#,##0", "172,727"},
      {"-100000", u"#,##0", "-100,000"},
      {"0", u"#0", "0"},
      {"1234.5", u"#0", "1235"},
      {"-1234", u"#0", "-1234"},
      {"3.9", u"##0.0", "3.9"},
      {"6", u"##0.0", "6.0"},
      {"0", u"##0.0", "0.0"},
      {"0.05", u"##0.0", "0.1"},
      {"-0.05", u"##0.0", "-0.1"},
      {"0.04", u"##0.0", "0.0"},
      {"1234", u"##0.0", "1234.0"},
      {"1234.56", u"#,##0.0", "1,234.6"},
      {"0", u"#,##0.0", "0.0"},
      {"-1234.25", u"#,##0.0", "-1,234.3"},
      {"5", u"000000", "000005"},
      {"900001", u"000000", "900001"},
      {"1234567", u"000000", "1234567"},
      {"0", u"000000", "000000"},
      {"-5", u"000000", "-000005"},
      {"3", u"00", "03"},
      {"2.5", u"00", "03"},
      {"12", u"00", "12"},
      {"0", u"00", "00"},
  };
  // The pattern is turned into a QString here because formatNumber takes a QString, while the
  // table holds UTF-16 literals.
  for (const auto& c : cases) {
    const QString pattern = QString::fromUtf16(c.pattern);
    EXPECT_EQ(formatNumber(N_chk(c.value), pattern), QString(c.expected))
        << c.value << " " << pattern.toStdString();
  }
}

// For "-2.5" the formatted text must parse back to -3, the same value roundedHalfAway gives, so
// the text loses nothing but the fraction.
TEST(FormatNumber, ReadsBackAsTheRoundedNumber) {
  for (const char* text : {"1234567.5", "-2.5", "20000001", "0"}) {
    const QString shown = formatNumber(N_chk(text), common::fmt::Yen);
    EXPECT_EQ(N_chk(shown), N_chk(text).roundedHalfAway()) << text;
  }
}

// In this table "mm" gives the month just as "MM" does ("2024/01/07"), "m/d" drops the padding
// ("1/7"), and "hh" is 24-hour ("13", "23"). The Tuesday at midnight checks that zero hours,
// minutes and seconds are still padded.
TEST(FormatDate, EveryPatternOfTheScreens) {
  const QDateTime sunday(QDate(2024, 1, 7), QTime(13, 5, 9));
  const QDateTime tuesday(QDate(2019, 10, 1), QTime(0, 0, 0));
  const struct {
    QDateTime when;
    const char16_t* pattern;
    const char16_t* expected;
  } cases[] = {
      {sunday, u"yyyy/mm/dd", u"2024/01/07"},
      {sunday, u"yy/mm/dd", u"24/01/07"},
      {sunday, u"yyyy年MM月dd日 (dddd)", u"2024年01月07日 (日曜日)"},
      {sunday, u"yyMMddhhmmss", u"240107130509"},
      {sunday, u"yyyy/MM/dd", u"2024/01/07"},
      {sunday, u"m/d (ddd)", u"1/7 (日)"},
      {tuesday, u"yyyy年MM月dd日 (dddd)", u"2019年10月01日 (火曜日)"},
      {tuesday, u"yyMMddhhmmss", u"191001000000"},
      {QDateTime(QDate(2005, 12, 31), QTime(23, 59, 58)), u"yyMMddhhmmss", u"051231235958"},
  };
  for (const auto& c : cases) {
    const QString pattern = QString::fromUtf16(c.pattern);
    EXPECT_EQ(formatDate(c.when, pattern), QString::fromUtf16(c.expected))
        << pattern.toStdString();
  }
  // formatDate also accepts a plain QDate; fmt::Date formats it as year/month/day with padded
  // fields.
  EXPECT_EQ(formatDate(QDate(2024, 3, 2), common::fmt::Date), "2024/03/02");
}
