/*
 * Picks the consumption-tax rate for a day and tax kind. The QVariant overload turns a date, a
 * date-time or a text into a day with dayOf and hands it to the QDate overload.
 */
#include "common/valuestax.h"

#include <QDateTime>

#include "platform/msgbox.h"

namespace common {
namespace {

std::optional<QDate> dayOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QDate:
      return value.toDate().isValid() ? std::optional(value.toDate()) : std::nullopt;
    case QMetaType::QDateTime:
      return value.toDateTime().isValid() ? std::optional(value.toDateTime().date()) : std::nullopt;
    default:
      break;
  }
  const QString text = value.toString().trimmed();
  // Single-letter fields accept padded or unpadded parts, so "2019/9/30" parses. The first pattern
  // that fits wins.
  for (const char* pattern : {"yyyy/M/d", "yyyy/M/d H:m", "yyyy/M/d H:m:s"}) {
    const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(pattern));
    if (parsed.isValid()) return parsed.date();
  }
  return std::nullopt;
}

}  // namespace

Number Zeiritu(const QDate& day, int kind) {
  if (kind == taxkind::Welfare) return 0;
  // An invalid day goes through the QVariant overload, where dayOf rejects it. That gives the
  // unknown-date message and 0.
  if (!day.isValid()) return Zeiritu(QVariant(day), kind);
  if (day < QDate(2014, 4, 1)) return Number::fraction(5, 100);
  if (day < QDate(2019, 10, 1)) return Number::fraction(8, 100);
  return Number::fraction(10, 100);
}

Number Zeiritu(const QVariant& value, int kind) {
  if (kind == taxkind::Welfare) return 0;
  const std::optional<QDate> day = dayOf(value);
  if (!day) {
    platform::msgBox(value.toString() + QStringLiteral(" 日付不明"));
    return 0;
  }
  return Zeiritu(*day, kind);
}

}  // namespace common
