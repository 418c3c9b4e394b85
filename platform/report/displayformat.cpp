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

// A number's magnitude as decimal digits: the whole part and the decimals.
struct Digits {
  QString whole, decimals;
  bool negative = false;
};

// A whole number stored as an integer, digit for digit however large: the
// way through a double gave 9,223,372,036,854,775,808 for one yen less.
Digits wholeDigits(const QVariant& value) {
  if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::UInt)
    return {QString::number(value.toULongLong()), {}, false};
  const qlonglong n = value.toLongLong();
  // The magnitude as unsigned, so that the least 64-bit number keeps its digits.
  const qulonglong magnitude = n < 0 ? 0 - static_cast<qulonglong>(n) : static_cast<qulonglong>(n);
  return {QString::number(magnitude), {}, n < 0};
}

// A double rounded to `decimals`. From 2^53 up every double is whole, and
// its binary value written out runs on in digits nobody stored (1e23 read
// 99,999,999,999,999,991,611,392): such a number prints the shortest digits
// that read back as it, followed by zeros.
Digits doubleDigits(double value, int decimals) {
  constexpr double kWholeFrom = 9007199254740992.0;  // 2^53
  const double rounded = roundTo(std::fabs(value), decimals);
  Digits out;
  out.negative = value < 0 && rounded != 0;
  if (rounded >= kWholeFrom && std::isfinite(rounded)) {
    const QString shortest = QString::number(rounded, 'e', QLocale::FloatingPointShortest);
    const QString mantissa = shortest.section(QLatin1Char('e'), 0, 0).remove(QLatin1Char('.'));
    const int exponent = shortest.section(QLatin1Char('e'), 1, 1).toInt();
    out.whole = mantissa + QString(std::max<qsizetype>(0, exponent + 1 - mantissa.size()), QLatin1Char('0'));
    return out;
  }
  const QString fixed = QString::number(rounded, 'f', decimals);
  out.whole = decimals > 0 ? fixed.section(QLatin1Char('.'), 0, 0) : fixed;
  out.decimals = decimals > 0 ? fixed.section(QLatin1Char('.'), 1, 1) : QString();
  return out;
}

// The parts of a number format: the digit pattern runs from the first to the
// last of "#0,."; the rest is literal text before and after it.
struct NumberPattern {
  QString before, after;
  int decimals = 0, minDecimals = 0, minIntDigits = 0;
  bool grouped = false;
};

NumberPattern numberPattern(const QString& format) {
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
  return {.before = format.left(first),
          .after = format.mid(last + 1),
          .decimals = static_cast<int>(decPart.count(QLatin1Char('#')) + decPart.count(QLatin1Char('0'))),
          .minDecimals = static_cast<int>(decPart.count(QLatin1Char('0'))),
          .minIntDigits = static_cast<int>(intPart.count(QLatin1Char('0'))),
          .grouped = intPart.contains(QLatin1Char(','))};
}

QString formatDigits(Digits digits, const NumberPattern& p) {
  QString& integer = digits.whole;
  QString& fraction = digits.decimals;
  while (fraction.size() > p.minDecimals && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
  while (fraction.size() < p.minDecimals) fraction += QLatin1Char('0');
  if (integer == QLatin1String("0")) integer.clear();
  while (integer.size() < p.minIntDigits) integer.prepend(QLatin1Char('0'));
  if (p.grouped) integer = groupThousands(integer);
  QString number = integer;
  if (!fraction.isEmpty() || p.minDecimals > 0) number += QLatin1Char('.') + fraction;
  if (digits.negative) number.prepend(QLatin1Char('-'));
  return p.before + number + p.after;
}

bool isWholeNumberType(const QVariant& value) {
  const int type = value.typeId();
  return type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong ||
         type == QMetaType::ULongLong;
}

QString formatNumber(const QVariant& value, double number, const QString& format) {
  const NumberPattern p = numberPattern(format);
  return formatDigits(isWholeNumberType(value) ? wholeDigits(value) : doubleDigits(number, p.decimals), p);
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
    return number ? formatNumber(value, *number, format) : plainText(value);
  }
  const auto date = dateValue(value);
  return date ? formatDate(*date, format) : plainText(value);
}

}  // namespace platform::report
