#include "common/format.h"

#include <algorithm>

namespace common {
namespace {

struct NumberPattern {
  int minWhole = 0;  // "0" places before the point
  bool grouped = false;
  int minDecimals = 0;  // "0" places after the point
  int maxDecimals = 0;  // all places after the point
};

NumberPattern parseNumberPattern(QStringView pattern) {
  NumberPattern p;
  const qsizetype point = pattern.indexOf(u'.');
  const QStringView whole = point < 0 ? pattern : pattern.left(point);
  const QStringView decimals = point < 0 ? QStringView() : pattern.mid(point + 1);
  p.minWhole = int(whole.count(u'0'));
  p.grouped = whole.contains(u',');
  p.minDecimals = int(decimals.count(u'0'));
  p.maxDecimals = p.minDecimals + int(decimals.count(u'#'));
  return p;
}

QString weekdayName(const QDate& day, bool full) {
  static const char16_t* const names[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
  const QString name = QString::fromUtf16(names[day.dayOfWeek() - 1]);
  return full ? name + QStringLiteral("曜日") : name;
}

QString padded(int value, int width) { return QString::number(value).rightJustified(width, u'0'); }

}  // namespace

QString formatNumber(const Number& value, QStringView pattern) {
  const NumberPattern p = parseNumberPattern(pattern);
  // The value in units of the last place shown, rounded.
  Number unit = 1;
  for (int i = 0; i < p.maxDecimals; ++i) unit = unit * 10;
  // A whole amount shown without decimals (most of them) is its own rounding.
  const Number scaled = p.maxDecimals == 0 && value.isWhole() ? value : (value * unit).roundedHalfAway();
  QString digits = (scaled.sign() < 0 ? -scaled : scaled).toPlainText();
  if (digits.size() < p.maxDecimals + 1) digits = digits.rightJustified(p.maxDecimals + 1, u'0');

  // Every amount shown passes here several times a key: the parts are views
  // of the digits and the text is written once.
  QStringView whole = QStringView(digits).left(digits.size() - p.maxDecimals);
  QStringView decimals = QStringView(digits).right(p.maxDecimals);
  while (decimals.size() > p.minDecimals && decimals.endsWith(u'0')) decimals.chop(1);
  while (whole.startsWith(u'0')) whole = whole.mid(1);
  const qsizetype padding = std::max<qsizetype>(p.minWhole - whole.size(), 0);
  const qsizetype places = padding + whole.size();

  const bool negative = scaled.sign() < 0;
  // Nothing to show ("#,###" of 0): a grouped pattern has always answered a
  // null text, the others an empty one.
  if (!negative && places == 0 && decimals.isEmpty()) return p.grouped ? QString() : QStringLiteral("");
  const qsizetype commas = p.grouped && places > 0 ? (places - 1) / 3 : 0;
  QString text(qsizetype(negative) + places + commas + (decimals.isEmpty() ? 0 : 1 + decimals.size()),
               Qt::Uninitialized);
  QChar* out = text.data();
  if (negative) *out++ = u'-';
  for (qsizetype i = 0; i < places; ++i) {
    if (p.grouped && i > 0 && (places - i) % 3 == 0) *out++ = u',';
    *out++ = i < padding ? QChar(u'0') : whole[i - padding];
  }
  if (!decimals.isEmpty()) {
    *out++ = u'.';
    std::copy(decimals.begin(), decimals.end(), out);
  }
  return text;
}

QString formatDate(const QDateTime& when, QStringView pattern) {
  const QDate day = when.date();
  const QTime time = when.time();
  QString out;
  QChar previous;  // the last date or time letter, to tell minutes from months
  for (qsizetype i = 0; i < pattern.size();) {
    const QChar c = pattern[i].toLower();
    if (!QStringView(u"ymdhns").contains(c)) {
      out += pattern[i++];
      continue;
    }
    qsizetype run = 1;
    while (i + run < pattern.size() && pattern[i + run].toLower() == c) ++run;
    const int width = run >= 2 ? 2 : 1;
    switch (c.unicode()) {
      case u'y':
        out += run >= 4 ? padded(day.year(), 4) : padded(day.year() % 100, 2);
        break;
      case u'm':
        out += previous == u'h' ? padded(time.minute(), width) : padded(day.month(), width);
        break;
      case u'd':
        out += run >= 3 ? weekdayName(day, run >= 4) : padded(day.day(), width);
        break;
      case u'h':
        out += padded(time.hour(), width);
        break;
      case u'n':
        out += padded(time.minute(), width);
        break;
      case u's':
        out += padded(time.second(), width);
        break;
    }
    previous = c;
    i += run;
  }
  return out;
}

QString formatDate(const QDate& day, QStringView pattern) {
  return formatDate(QDateTime(day, QTime(0, 0)), pattern);
}

namespace {

// Digits 0-9 only, at least one; a single line break may end them (as the
// pattern "^[0-9]+$" reads a text). Checked by hand: the save pads two such
// boxes on every key.
bool plainDigits(QStringView text) {
  if (text.endsWith(u'\n')) text.chop(1);
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

QString zeroPadded(const QString& text, QStringView pattern) {
  if (plainDigits(text))
    return text.size() >= pattern.size() ? text : QString(pattern.size() - text.size(), QChar(u'0')) + text;
  const std::optional<Number> n = parseNumber(text);
  return n ? formatNumber(*n, pattern) : text;
}

}  // namespace common
