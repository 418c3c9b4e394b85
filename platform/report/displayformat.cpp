#include "platform/report/displayformat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

#include "platform/clock.h"

namespace platform::report {

std::optional<double> numericValue(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
      return value.toDouble();
    default:
      break;
  }
  QString text = value.toString().trimmed();
  text.remove(QLatin1Char(','));
  bool ok = false;
  const double number = text.toDouble(&ok);
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return number;
}

namespace {

bool isNumberFormat(const QString& format) {
  return format.contains(QLatin1Char('#')) || format.contains(QLatin1Char('0'));
}

// Rounds half away from zero, as display formats do.
double roundTo(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

QString groupThousands(const QString& digits) {
  QString out;
  const int n = digits.size();
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
    out += digits[i];
  }
  return out;
}

QString formatNumber(double value, const QString& format) {
  // The digit pattern runs from the first to the last of "#0,."; the rest is
  // literal text before and after it.
  const auto isPattern = [](QChar c) {
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') ||
           c == QLatin1Char('.');
  };
  int first = 0;
  while (first < format.size() && !isPattern(format[first])) ++first;
  int last = format.size() - 1;
  while (last > first && !isPattern(format[last])) --last;
  const QString pattern = format.mid(first, last - first + 1);
  const int point = pattern.indexOf(QLatin1Char('.'));
  const QString intPart = point < 0 ? pattern : pattern.left(point);
  const QString decPart = point < 0 ? QString() : pattern.mid(point + 1);
  const int decimals = static_cast<int>(decPart.count(QLatin1Char('#')) + decPart.count(QLatin1Char('0')));
  const int minDecimals = static_cast<int>(decPart.count(QLatin1Char('0')));
  const int minIntDigits = static_cast<int>(intPart.count(QLatin1Char('0')));
  const bool grouped = intPart.contains(QLatin1Char(','));

  const double rounded = roundTo(std::fabs(value), decimals);
  const bool negative = value < 0 && rounded != 0;
  QString fixed = QString::number(rounded, 'f', decimals);
  QString integer = decimals > 0 ? fixed.section(QLatin1Char('.'), 0, 0) : fixed;
  QString fraction = decimals > 0 ? fixed.section(QLatin1Char('.'), 1, 1) : QString();
  while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
  if (integer == QLatin1String("0")) integer.clear();
  while (integer.size() < minIntDigits) integer.prepend(QLatin1Char('0'));
  if (grouped) integer = groupThousands(integer);
  QString number = integer;
  if (!fraction.isEmpty() || minDecimals > 0) number += QLatin1Char('.') + fraction;
  if (negative) number.prepend(QLatin1Char('-'));
  return format.left(first) + number + format.mid(last + 1);
}

std::optional<QDate> dateValue(const QVariant& value) {
  if (value.typeId() == QMetaType::QDate) return value.toDate();
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
  const QString text = value.toString().trimmed().left(10);
  if (const auto date = storedDate(text)) return date;
  for (const char* pattern : {"yyyy/M/d", "yyyy-M-d"}) {
    const QDate date = QDate::fromString(text, QLatin1String(pattern));
    if (date.isValid()) return date;
  }
  return std::nullopt;
}

// Runs of y, m and d become the year, month and day; everything else is
// literal text.
QString formatDate(const QDate& date, const QString& format) {
  QString out;
  for (int i = 0; i < format.size();) {
    const QChar c = format[i].toLower();
    int run = 1;
    while (i + run < format.size() && format[i + run].toLower() == c) ++run;
    if (c == QLatin1Char('y')) {
      out += run >= 4 ? QString::number(date.year())
                      : QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
    } else if (c == QLatin1Char('m') || c == QLatin1Char('d')) {
      const int part = c == QLatin1Char('m') ? date.month() : date.day();
      out += run >= 2 ? QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0')) : QString::number(part);
    } else {
      out += format.mid(i, run);
    }
    i += run;
  }
  return out;
}

QString plainText(const QVariant& value) {
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
    const double number = value.toDouble();
    if (std::fabs(number) < 1e15 && number == std::trunc(number))
      return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', 15);
  }
  return value.toString();
}

// A date stored as "yyyy/mm/dd" (a year of four digits) printed in that same
// form is its own text.
bool printsAsStored(const QVariant& value, const QString& format) {
  if (value.typeId() != QMetaType::QString || format.size() != 10) return false;
  if (format.compare(QLatin1String("yyyy/mm/dd"), Qt::CaseInsensitive) != 0) return false;
  const QString& text = *static_cast<const QString*>(value.constData());
  return text.size() == 10 && text[0] != QLatin1Char('0') && storedDate(text);
}

}  // namespace

QString formatForDisplay(const QVariant& value, const QString& format) {
  if (!value.isValid() || value.isNull()) return QString();
  if (format.isEmpty()) return plainText(value);
  if (printsAsStored(value, format)) return *static_cast<const QString*>(value.constData());
  if (isNumberFormat(format)) {
    const auto number = numericValue(value);
    return number ? formatNumber(*number, format) : plainText(value);
  }
  const auto date = dateValue(value);
  return date ? formatDate(*date, format) : plainText(value);
}

}  // namespace platform::report
