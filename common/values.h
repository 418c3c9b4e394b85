#pragma once
// Exact numbers for amounts, counts and rates, and N_chk, which reads one out
// of a box's text, a label's caption or a field value.
//
// A Number is a fraction of two 128-bit integers kept in lowest terms, so sums,
// differences, products and quotients of what the screens show are exact;
// rounding happens only where a calculation asks for it. An operation whose
// result does not fit throws std::overflow_error; a division by zero throws
// DivisionByZero (a std::domain_error).
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <concepts>
#include <optional>
#include <stdexcept>

namespace common {

// A division by zero among Numbers (a tax rate of -100 %, for one): the
// procedure box tells it as the system's error 11.
class DivisionByZero : public std::domain_error {
 public:
  DivisionByZero() : std::domain_error("division by zero") {}
};

class Number {
 public:
  using Int = __int128;

  constexpr Number() = default;
  template <std::integral T>
  constexpr Number(T whole) : num_(whole) {}  // NOLINT: whole yen read naturally
  template <std::floating_point T>
  Number(T) = delete;  // binary fractions are not exact: use fromDouble()
  // num / den; throws DivisionByZero when den is 0.
  static Number fraction(Int num, Int den);
  // The shortest decimal that reads back as `value` (1234.0 → 1234, 0.1 → 1/10);
  // nothing for infinities and NaN or beyond the exact range.
  static std::optional<Number> fromDouble(double value);

  Int numerator() const { return num_; }
  Int denominator() const { return den_; }
  bool isZero() const { return num_ == 0; }
  bool isWhole() const { return den_ == 1; }
  int sign() const { return num_ > 0 ? 1 : (num_ < 0 ? -1 : 0); }

  Number operator-() const;
  friend Number operator+(const Number& a, const Number& b);
  friend Number operator-(const Number& a, const Number& b);
  friend Number operator*(const Number& a, const Number& b);
  friend Number operator/(const Number& a, const Number& b);
  Number& operator+=(const Number& b) { return *this = *this + b; }
  Number& operator-=(const Number& b) { return *this = *this - b; }
  friend bool operator==(const Number& a, const Number& b) = default;
  friend std::strong_ordering operator<=>(const Number& a, const Number& b);

  // To a whole number: a half to the even neighbour / a half away from zero /
  // the fraction dropped toward zero.
  Number roundedHalfEven() const;
  Number roundedHalfAway() const;
  Number truncated() const;

  double toDouble() const;
  long double toLongDouble() const;
  // The whole part as a 64-bit integer; nothing when it does not fit.
  std::optional<long long> wholeToInt64() const;
  // Plain decimal text without separators: "59", "0.5", "-1.25", "0.05".
  // A fraction without a finite decimal form is cut after 18 decimals.
  QString toPlainText() const;

 private:
  Int num_ = 0;
  Int den_ = 1;
};

// The number a text reads as: surrounding spaces, an optional sign, digits
// with thousands separators between them, and one decimal point ("1,234",
// "-5", " 12.50 ", ".5"), as typed with the Japanese input method too:
// full-width digits, signs, separators and blanks read as their half-width
// forms, the minus sign U+2212 as "-", and a yen sign before the figures or
// 円 after them is allowed ("￥1,500,000", "1,500,000円", "-¥5"). Anything
// else, an empty text included, reads as 0.
// Texts with more than 20 whole digits read as 0; decimals after the 18th are
// dropped.
Number N_chk(QStringView text);
inline Number N_chk(const QString& text) { return N_chk(QStringView(text)); }
inline Number N_chk(const char* text) { return N_chk(QString::fromUtf8(text)); }
// A field value: Null gives 0, numbers convert exactly, texts as above.
Number N_chk(const QVariant& value);

// A number as a database field value: a whole number as a 64-bit integer,
// anything else as a double.
QVariant fieldValue(const Number& value);

// The same reading, but says whether the text is a number at all.
std::optional<Number> parseNumber(QStringView text);

}  // namespace common
