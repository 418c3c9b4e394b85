#include "platform/clock.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <time.h>

namespace {

const QString kPattern = QStringLiteral("yyyy/MM/dd");

// Dates read and written in the stored form are what QDate makes of the same
// pattern, for every day a slip holds and for the texts it must refuse.
TEST(SlashDate, ReadsAndWritesAsQDatesPatternDoes) {
  for (const char* text : {"2024/02/29", "2023/02/29", "2024/1/5", "2024/01/5", "2024/01/05 ", " 2024/01/05", "0000/01/01",
                           "0999/12/31", "9999/12/31", "2024-01-05", "", "2024/13/01", "2024/00/10", "2024/01/00",
                           "abcd/ef/gh", "2024/01/0x", "+024/01/05", "20240105", "2024/01/05/"}) {
    const QString t = QString::fromUtf8(text);
    EXPECT_EQ(platform::slashDate(t), QDate::fromString(t, kPattern)) << text;
  }
  const QString fullWidth = QStringLiteral("２０２４/０１/０５");
  EXPECT_EQ(platform::slashDate(fullWidth), QDate::fromString(fullWidth, kPattern));
  for (const QDate day : {QDate(), QDate(-5, 1, 1), QDate(999, 1, 1), QDate(1000, 1, 1), QDate(10000, 1, 1)})
    EXPECT_EQ(platform::slashDateText(day), day.toString(kPattern)) << day.toString().toStdString();
  for (QDate day(1752, 1, 1); day.year() < 2101; day = day.addDays(1)) {
    const QString text = day.toString(kPattern);
    ASSERT_EQ(platform::slashDateText(day), text);
    ASSERT_EQ(platform::slashDate(text), day) << text.toStdString();
  }
}

}  // namespace

namespace {

// The local day of the C library for the zone set now.
QDate cLibraryToday() {
  ::tzset();
  const time_t t = ::time(nullptr);
  tm local{};
  ::localtime_r(&t, &local);
  return QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Today is the day of the zone the process has at the time of asking,
// changed or not since the last time: two zones 25 hours apart are always
// on different days.
TEST(Clock, TodayIsTheLocalDayOfTheZoneSetNow) {
  const QByteArray kept = qgetenv("TZ");
  const bool hadZone = qEnvironmentVariableIsSet("TZ");
  const QByteArray fixed = qgetenv("DOLKA_NOW");
  qunsetenv("DOLKA_NOW");
  platform::setFixedNow(QDateTime());
  QDate far, behind;
  for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "Asia/Tokyo", "UTC", "JST-9", "America/New_York",
                           "Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
    qputenv("TZ", zone);
    // The C library asked after, so that a midnight passing meanwhile is no fault.
    const QDate day = platform::today();
    const QDate qt = QDateTime::currentDateTime().date();
    const QDate after = cLibraryToday();
    EXPECT_TRUE(day == after || day.addDays(1) == after) << zone;
    EXPECT_TRUE(qt == after || qt.addDays(1) == after) << zone;
    if (QByteArray(zone) == "Pacific/Kiritimati") far = day;
    if (QByteArray(zone) == "Pacific/Pago_Pago") behind = day;
  }
  EXPECT_GE(behind.daysTo(far), 1);
  EXPECT_NE(far, behind);
  if (hadZone) qputenv("TZ", kept);
  else qunsetenv("TZ");
  if (!fixed.isEmpty()) qputenv("DOLKA_NOW", fixed);
  ::tzset();
}

}  // namespace
