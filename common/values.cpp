/*
 * Keeps every Number in one form: each result passes through fraction, which moves the sign into
 * the numerator and reduces by the gcd, so the defaulted member-wise equality compares values
 * exactly. The arithmetic helpers throw std::overflow_error on any 128-bit overflow. parseNumber
 * turns typed text into a mantissa over a power of ten. N_chk reads texts and QVariants, and
 * fieldValue writes a Number back as a field value.
 */
#include "common/values.h"

#include "common/text.h"

#include <QLocale>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace common {
namespace {

using Int = Number::Int;
using UInt = unsigned __int128;

[[noreturn]] void outOfRange() { throw std::overflow_error("number out of range"); }

Int mul(Int a, Int b) {
  Int r;
  if (__builtin_mul_overflow(a, b, &r)) outOfRange();
  return r;
}

Int add(Int a, Int b) {
  Int r;
  if (__builtin_add_overflow(a, b, &r)) outOfRange();
  return r;
}

// Subtracting in unsigned gives the magnitude even of the most negative value, which plain
// negation would overflow.
UInt magnitude(Int v) { return v < 0 ? UInt(0) - UInt(v) : UInt(v); }

constexpr UInt kWord = std::numeric_limits<std::uint64_t>::max();

Int gcd(Int a, Int b) {
  UInt x = magnitude(a), y = magnitude(b);
  // Amounts and rates fit a machine word, where a division is cheap.
  if (x <= kWord && y <= kWord) return Int(std::gcd(std::uint64_t(x), std::uint64_t(y)));
  // Euclid's algorithm in 128 bits, needed only once a value exceeds 64 bits.
  while (y != 0) {
    const UInt t = x % y;
    x = y;
    y = t;
  }
  return Int(x);
}

Int pow10(int n) {
  Int r = 1;
  for (int i = 0; i < n; ++i) r = mul(r, 10);
  return r;
}

// The largest magnitude a numerator or denominator may take, so that negating
// never overflows.
constexpr Int kMin = Int(UInt(1) << 127);

}  // namespace

Number Number::fraction(Int num, Int den) {
  if (den == 0) throw DivisionByZero();
  // kMin is the most negative __int128. It is refused because negating it, to move a sign, would
  // overflow.
  if (num == kMin || den == kMin) outOfRange();
  if (den < 0) {
    num = -num;
    den = -den;
  }
  // A zero numerator reduces to 0/1: gcd(0, 5) is 5.
  const Int g = den == 1 ? 1 : gcd(num, den);
  Number n;
  n.num_ = g > 1 ? num / g : num;
  n.den_ = g > 1 ? den / g : den;
  return n;
}

std::optional<Number> Number::fromDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // Going through the shortest decimal text makes 0.1 read as 1/10, not as its binary value.
  // Values with over 20 whole digits give nothing.
  return parseNumber(QString::number(value, 'f', QLocale::FloatingPointShortest));
}

Number Number::operator-() const { return fraction(-num_, den_); }

Number operator+(const Number& a, const Number& b) {
  if (a.den_ == b.den_) return Number::fraction(add(a.num_, b.num_), a.den_);
  // Uses the least common denominator: 1/6 + 1/4 gives g 2, den 12 and num 2 + 3, so 5/12.
  const Int g = gcd(a.den_, b.den_);
  const Int den = mul(a.den_ / g, b.den_);
  return Number::fraction(add(mul(a.num_, b.den_ / g), mul(b.num_, a.den_ / g)), den);
}

Number operator-(const Number& a, const Number& b) { return a + (-b); }

Number operator*(const Number& a, const Number& b) {
  // Cross-reduce first so that the products stay small.
  const Int g1 = gcd(a.num_, b.den_), g2 = gcd(b.num_, a.den_);
  const Int s1 = g1 > 1 ? g1 : 1, s2 = g2 > 1 ? g2 : 1;
  return Number::fraction(mul(a.num_ / s1, b.num_ / s2), mul(a.den_ / s2, b.den_ / s1));
}

Number operator/(const Number& a, const Number& b) {
  if (b.num_ == 0) throw DivisionByZero();
  // fraction moves a negative sign of the reciprocal to the numerator.
  return a * Number::fraction(b.den_, b.num_);
}

std::strong_ordering operator<=>(const Number& a, const Number& b) {
  return (a - b).num_ <=> Int(0);
}

// Integer division truncates toward zero: -7/2 gives -3.
Number Number::truncated() const { return fraction(num_ / den_, 1); }

Number Number::roundedHalfAway() const {
  const Int q = num_ / den_, r = num_ % den_;
  const UInt twice = magnitude(r) * 2;
  // For -5/2, q is -2 and twice the remainder equals the denominator, so the result is -3.
  if (twice < UInt(den_)) return fraction(q, 1);
  return fraction(num_ < 0 ? q - 1 : q + 1, 1);
}

Number Number::roundedHalfEven() const {
  const Int q = num_ / den_, r = num_ % den_;
  const UInt twice = magnitude(r) * 2;
  const Int away = num_ < 0 ? q - 1 : q + 1;
  if (twice < UInt(den_)) return fraction(q, 1);
  if (twice > UInt(den_)) return fraction(away, 1);
  // On an exact half, 5/2 stays 2 and 7/2 goes to 4.
  return fraction(q % 2 == 0 ? q : away, 1);
}

double Number::toDouble() const { return static_cast<double>(toLongDouble()); }

long double Number::toLongDouble() const {
  return static_cast<long double>(num_) / static_cast<long double>(den_);
}

std::optional<long long> Number::wholeToInt64() const {
  const Int q = num_ / den_;
  if (q > Int(std::numeric_limits<long long>::max()) ||
      q < Int(std::numeric_limits<long long>::min()))
    return std::nullopt;
  return static_cast<long long>(q);
}

QString Number::toPlainText() const {
  const auto digits = [](UInt v) {
    if (v <= kWord) return QString::number(std::uint64_t(v));
    QString s;
    do {
      s.prepend(QChar(u'0' + int(v % 10)));
      v /= 10;
    } while (v != 0);
    return s;
  };
  const UInt n = magnitude(num_), d = UInt(den_);
  QString text = digits(n / d);
  UInt rest = n % d;
  if (rest != 0) {
    text += u'.';
    // Long division, at most 18 digits: 1/3 gives 0. followed by 18 threes. The sign comes from
    // the numerator, so -1/2 gives "-0.5".
    for (int i = 0; i < 18 && rest != 0; ++i) {
      rest *= 10;
      text += QChar(u'0' + int(rest / d));
      rest %= d;
    }
  }
  return num_ < 0 ? u'-' + text : text;
}

namespace {

bool isYenSign(QChar c) { return c == QChar(0x00A5) || c == QChar(0xFFE5); }

}  // namespace

std::optional<Number> parseNumber(QStringView typed) {
  // Full-width ￥ (U+FFE5) is outside the converted range, which is why isYenSign also checks it.
  const QString normal = halfWidthForms(typed);
  QStringView text = QStringView(normal).trimmed();
  // A yen sign before the figures and 円 after them are part of an amount.
  if (text.endsWith(u'円')) text = text.chopped(1).trimmed();
  if (!text.isEmpty() && isYenSign(text.front())) text = text.mid(1).trimmed();
  qsizetype i = 0;
  bool negative = false;
  // A sign may come before the yen sign, as in "-¥5".
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (i < text.size() && isYenSign(text[i])) ++i;

  Int mantissa = 0;
  int wholeDigits = 0, decimals = 0;
  bool sawDigit = false, sawPoint = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c >= u'0' && c <= u'9') {
      sawDigit = true;
      if (sawPoint) {
        // With at most 20 whole digits and 18 decimals, the mantissa stays within 38 digits,
        // inside the 128-bit range.
        if (decimals == 18) continue;
        ++decimals;
      } else if (++wholeDigits > 20) {
        return std::nullopt;
      }
      mantissa = mantissa * 10 + (c.unicode() - u'0');
    } else if (c == u',' && !sawPoint) {
      // A separator stands between digits of the whole part.
      const bool digitAfter = i + 1 < text.size() && text[i + 1] >= u'0' && text[i + 1] <= u'9';
      // A comma needs a digit before it and after it: ",5", "1," and "1,,2" are refused.
      if (!sawDigit || !digitAfter) return std::nullopt;
    } else if (c == u'.' && !sawPoint) {
      sawPoint = true;
    } else {
      return std::nullopt;
    }
  }
  // "." and "-" alone are refused, while ".5" reads as 1/2.
  if (!sawDigit) return std::nullopt;
  // "12.50" gives 1250 over 100, which reduces to 25/2.
  return Number::fraction(negative ? -mantissa : mantissa, pow10(decimals));
}

Number N_chk(QStringView text) { return parseNumber(text).value_or(Number()); }

Number N_chk(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return Number();
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
      return Number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return Number::fromDouble(value.toDouble()).value_or(Number());
    case QMetaType::QString:
      return N_chk(QStringView(value.toString()));
    default:
      // Other types, such as ULongLong, are read through their text, and anything unreadable gives
      // 0.
      return N_chk(value.toString());
  }
}

QVariant fieldValue(const Number& value) {
  if (value.isWhole())
    if (const auto whole = value.wholeToInt64()) return QVariant(qlonglong(*whole));
  return QVariant(value.toDouble());
}

}  // namespace common
