// Display formats of report fields.
#include <gtest/gtest.h>

#include <QDate>

#include "platform/report/displayformat.h"

using platform::report::formatForDisplay;

// Runs formatForDisplay over a table of values and patterns. It covers number patterns, date
// patterns, and input that neither kind can read, which comes back unchanged: "abc", "未定", the
// impossible "2024/02/30", and full-width digits.
TEST(ReportDisplayFormat, NumbersDatesAndWhatTheyCannotRead) {
  struct Case {
    QVariant value;
    const char* format;
    // Held as UTF-8 bytes and turned into a QString only at comparison, so the table can hold text
    // such as "円" and "年".
    const char* expected;
  };
  // Under "#,###" a zero prints as nothing, while "#,##0" prints "0". With an empty pattern the
  // value prints as plain text, so 1000000.0 gives "1000000".
  const Case cases[] = {
      {1234567, "#,##0", "1,234,567"},
      {0, "#,##0", "0"},
      {0, "#,###", ""},
      {-1500, "#,###", "-1,500"},
      {1234.5, "#,##0", "1,235"},
      {-0.4, "#,##0", "0"},
      {"1,234,000", "#,###", "1,234,000"},
      {" 45000 ", "#,##0円", "45,000円"},
      {7, "##", "7"},
      {3.14159, "0.00", "3.14"},
      {"abc", "#,##0", "abc"},
      {QVariant(), "#,##0", ""},
      {"2024/05/01", "yyyy/mm/dd", "2024/05/01"},
      {"2024/5/1", "yyyy年m月d日", "2024年5月1日"},
      {QDate(2024, 12, 31), "yy/mm/dd", "24/12/31"},
      {"未定", "yyyy/mm/dd", "未定"},
      {"2024/02/30", "yyyy/mm/dd", "2024/02/30"},
      {"2024/13/01", "yyyy年m月d日", "2024/13/01"},
      {"２０２４/０５/０１", "yyyy/mm/dd", "２０２４/０５/０１"},
      {"2024/12/31 10:00", "yyyy年m月d日", "2024年12月31日"},
      {"2024/12/31 10:00", "yyyy/mm/dd", "2024/12/31"},
      {"2024/1/5", "yyyy/mm/dd", "2024/01/05"},
      {"2024/01/05", "YYYY/MM/DD", "2024/01/05"},
      {"0999/01/05", "yyyy/mm/dd", "999/01/05"},
      {1000000.0, "", "1000000"},
      // Whole numbers stored as integers print digit for digit, however
      // large; a double from 2^53 up prints the digits it was written with.
      {QVariant(qlonglong(9223372036854775807)), "#,##0", "9,223,372,036,854,775,807"},
      {QVariant(qlonglong(-9223372036854775807 - 1)), "#,##0", "-9,223,372,036,854,775,808"},
      {QVariant(qlonglong(9007199254740993)), "#,###円", "9,007,199,254,740,993円"},
      {QVariant(qulonglong(18446744073709551615ULL)), "#,##0", "18,446,744,073,709,551,615"},
      {QVariant(qlonglong(-1500)), "#,##0.00", "-1,500.00"},
      {1e23, "#,##0", "100,000,000,000,000,000,000,000"},
      {-1e23, "#,###", "-100,000,000,000,000,000,000,000"},
      {"そのまま", "", "そのまま"},
  };
  // EXPECT_EQ lets every case run after a failure. The streamed value and pattern name the failing
  // row.
  for (const Case& c : cases)
    EXPECT_EQ(formatForDisplay(c.value, c.format), QString::fromUtf8(c.expected))
        << c.value.toString().toStdString() << " / " << c.format;
}
