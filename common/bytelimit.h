#pragma once
// The byte limit of an entry box, counted in Shift-JIS bytes like every
// length limit of the system: the rule a box's leave runs when its text is
// longer. The text is cut by the box's cut rule and a message says so; the
// box may then take the focus back.
#include <QString>

namespace common {

inline constexpr char16_t kTooLongMessage[] = u"最大文字数を超えました｡ ";

enum class CutRule {
  HalfLimitInCharacters,  // the first limit/2 characters, which fit whatever their widths
  LongestThatFits,        // the longest beginning within the limit
  Keep,                   // nothing is cut: the message only, and the focus back
};

struct ByteLimit {
  int bytes = 0;
  CutRule cut = CutRule::HalfLimitInCharacters;
  QString message = QString::fromUtf16(kTooLongMessage);
  bool focusBack = true;  // the focus returns to the box after the message
};

// The text cut by the rule; the text itself when it is within the limit.
QString cutToLimit(const QString& text, const ByteLimit& limit);
// A text over the limit is cut and the message shown (the box shows the cut
// text behind it). True when the focus goes back to the box.
bool enforceByteLimit(QString& text, const ByteLimit& limit);

}  // namespace common
