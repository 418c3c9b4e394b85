/*
 * Cuts each taken text to what its box takes and keeps one message per distinct cut, in first-told
 * order; report() empties that list, refreshes every bound box, then shows each message.
 */
#include "common/takentexts.h"

#include <utility>

#include "common/boxbinding.h"
#include "common/text.h"
#include "platform/msgbox.h"

namespace common {

QString TakenTexts::fit(const QString& text, const TakingBox& box) {
  QString out = box.limit ? cutToLimit(text, *box.limit) : text;
  if (box.characters > 0) out = leftChars(out, box.characters);
  // An uncut text tells nothing; a cut tells the box's limit message if it has one, else
  // kTooLongMessage.
  if (out == text) return out;
  tell(box.limit ? box.limit->message : QString::fromUtf16(kTooLongMessage));
  return out;
}

void TakenTexts::tell(const QString& message) {
  if (!messages_.contains(message)) messages_ << message;
}

void TakenTexts::report() {
  const QStringList messages = std::exchange(messages_, {});
  if (messages.isEmpty()) return;
  BoxBinding::refreshEvery();  // the clerk sees what was cut behind the message
  for (const QString& message : messages) platform::msgBox(message);
}

}  // namespace common
