#pragma once
// The display formats of the screens, written as the screens name them.
//
// Numbers: "#,###" (whole, thousands separated, zero shows nothing), "#,##0"
// (the same, zero shows "0"), "#0", "##0.0", "#,##0.0", "000000", "00".
// A pattern is made of digit places ("0" always shown, "#" only when needed),
// "," for thousands separators and "." before the decimal places. The value
// is rounded to the places shown, a half away from zero; a negative value
// gets a leading "-", unless it rounds to zero.
//
// Dates: "yyyy/mm/dd", "yy/mm/dd", "yyyy年MM月dd日 (dddd)", "yyMMddhhmmss".
// Letters count without regard to case: yyyy / yy year, mm month (minutes
// right after an hour), dd day, ddd / dddd Japanese weekday ("月" /
// "月曜日"), hh hour (0-23), nn minutes, ss seconds; a single letter drops
// the leading zero. Every other character is copied.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include "common/values.h"

namespace common {

namespace fmt {
inline constexpr char16_t Yen[] = u"#,###";
inline constexpr char16_t YenZero[] = u"#,##0";
inline constexpr char16_t Plain[] = u"#0";
inline constexpr char16_t Rate[] = u"##0.0";
inline constexpr char16_t RateGrouped[] = u"#,##0.0";
inline constexpr char16_t SlipNo[] = u"000000";
inline constexpr char16_t TwoDigits[] = u"00";
inline constexpr char16_t Date[] = u"yyyy/mm/dd";
inline constexpr char16_t ShortDate[] = u"yy/mm/dd";
inline constexpr char16_t LongDate[] = u"yyyy年MM月dd日 (dddd)";
inline constexpr char16_t Stamp[] = u"yyMMddhhmmss";
}  // namespace fmt

QString formatNumber(const Number& value, QStringView pattern);
// A number padded with zeros to `pattern` ("00000", "000"), never losing a
// digit given: "0012" stays "0012", "12" → "012"; a text of digits only is
// padded as it stands, another number goes through the pattern, any other
// text (an empty one too) is returned as it is.
QString zeroPadded(const QString& text, QStringView pattern);
QString formatDate(const QDateTime& when, QStringView pattern);
QString formatDate(const QDate& day, QStringView pattern);

}  // namespace common
