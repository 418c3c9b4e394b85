#pragma once
// Text routines: lengths in Shift-JIS bytes, which every length limit of the
// system counts, and texts that come back from the platform with NULs.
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

}  // namespace common
