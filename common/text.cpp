#include "common/text.h"

#include <QStringDecoder>

#include <algorithm>

namespace common {
namespace {

int byteWidth(char32_t c) {
  const bool ascii = c < 0x80;
  const bool halfWidthKana = c >= 0xFF61 && c <= 0xFF9F;
  return ascii || halfWidthKana ? 1 : 2;
}

// Length in UTF-16 units of the character at `i` (a surrogate pair is one).
qsizetype unitsAt(QStringView text, qsizetype i) {
  return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

char32_t codePointAt(QStringView text, qsizetype i) {
  return unitsAt(text, i) == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
}

// The half-width form of a full-width letter, digit, sign or blank, and of
// the minus sign; any other character as it stands.
char16_t halfWidthOf(char16_t u) {
  if (u >= 0xFF01 && u <= 0xFF5E) return char16_t(u - 0xFEE0);
  if (u == 0x3000) return u' ';
  if (u == 0x2212) return u'-';
  return u;
}

}  // namespace

int ByteLen(QStringView text) {
  int bytes = 0;
  for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i))
    bytes += byteWidth(codePointAt(text, i));
  return bytes;
}

QString leftBytes(QStringView text, int maxBytes) {
  int bytes = 0;
  qsizetype i = 0;
  for (; i < text.size(); i += unitsAt(text, i)) {
    bytes += byteWidth(codePointAt(text, i));
    if (bytes > maxBytes) break;
  }
  return text.left(i).toString();
}

QString leftChars(QStringView text, int count) {
  qsizetype i = 0;
  for (int n = 0; n < count && i < text.size(); ++n) i += unitsAt(text, i);
  return text.left(i).toString();
}

QString CutNull(QStringView text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  return (nul < 0 ? text : text.left(nul)).toString();
}

QString halfWidthForms(QStringView text) {
  // Every amount read passes here, mostly typed half-width already: those
  // characters are copied in one piece.
  const auto first =
      std::find_if(text.begin(), text.end(), [](QChar c) { return halfWidthOf(c.unicode()) != c.unicode(); });
  QString out;
  out.reserve(text.size());
  out.append(text.left(first - text.begin()));
  for (auto it = first; it != text.end(); ++it) out += QChar(halfWidthOf(it->unicode()));
  return out;
}

QString halfWidthDigits(QStringView text) {
  QString out = text.toString();
  for (QChar& c : out)
    if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) c = QChar(char16_t(c.unicode() - 0xFEE0));
  return out;
}

QString fullWidthForms(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x21 && u <= 0x7E) out += QChar(char16_t(u + 0xFEE0));
    else if (u == u' ') out += QChar(0x3000);
    else out += c;
  }
  return out;
}

QString fromShiftJis(const QByteArray& bytes) {
  QStringDecoder decoder("Shift_JIS");
  return decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
}

}  // namespace common
