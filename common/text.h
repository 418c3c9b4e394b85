#pragma once
// Text routines: lengths in Shift-JIS bytes, which every length limit of the
// system counts, and texts that come back from the platform with NULs.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace common {

// Bytes of the text in Shift-JIS: ASCII and half-width katakana 1, every other
// character 2.
int ByteLen(QStringView text);
// The longest beginning of the text, in whole characters, of at most
// `maxBytes` bytes.
QString leftBytes(QStringView text, int maxBytes);
// The first `count` characters of the text (a character outside the basic
// plane counts as one); the text itself when it is shorter.
QString leftChars(QStringView text, int count);
// The part of the text before its first NUL; the text itself when it has none.
QString CutNull(QStringView text);
// The half-width forms of what the Japanese input method types: full-width
// ASCII (U+FF01..U+FF5E) as ASCII, the ideographic space as a blank and the
// minus sign U+2212 as a hyphen; every other character stays.
QString halfWidthForms(QStringView text);
// The full-width digits (U+FF10..U+FF19) as the digits they are ("０１" →
// "01"); every other character stays. A text keeps its length.
QString halfWidthDigits(QStringView text);
// The reverse for ASCII: printable ASCII as its full-width form and the
// blank as the ideographic space ("3,630" → "３，６３０").
QString fullWidthForms(QStringView text);
// Text of the system's ANSI code page (Shift-JIS), as files from the maker
// come; bytes that are no Shift-JIS become U+FFFD.
QString fromShiftJis(const QByteArray& bytes);

}  // namespace common
