#include "common/text.h"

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

}  // namespace common
