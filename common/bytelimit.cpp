/*
 * Cuts an over-long text by the limit's rule, then shows the limit's message and answers the focus
 * flag.
 */
#include "common/bytelimit.h"

#include "common/text.h"
#include "platform/msgbox.h"

namespace common {

QString cutToLimit(const QString& text, const ByteLimit& limit) {
  if (ByteLen(text) <= limit.bytes || limit.cut == CutRule::Keep) return text;
  if (limit.cut == CutRule::LongestThatFits) return leftBytes(text, limit.bytes);
  return leftChars(text, limit.bytes / 2);
}

bool enforceByteLimit(QString& text, const ByteLimit& limit) {
  const QString cut = cutToLimit(text, limit);
  // Keep never changes the text, so its byte length decides; any other rule is over exactly when
  // the cut changed the text.
  const bool over = limit.cut == CutRule::Keep ? ByteLen(text) > limit.bytes : cut != text;
  if (!over) return false;
  text = cut;
  platform::msgBox(limit.message);
  return limit.focusBack;
}

}  // namespace common
