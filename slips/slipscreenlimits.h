#pragma once
// Byte limits of the slip screens' text boxes, counted in Shift-JIS bytes.
// Each box of the table carries its cut rule (CutRule), taken from its
// kind: half the limit in characters or the longest beginning that fits.
// Either way the over-long message shows; some boxes then take the focus
// back.
#include <QString>

#include <optional>
#include <vector>

#include "slips/slipfamily.h"

namespace slips {

inline constexpr char16_t kTooLongMessage[] = u"最大文字数を超えました｡ ";

struct ByteLimit {
  QString box;
  int bytes = 0;
  CutRule cut = CutRule::HalfLimitInCharacters;
  bool focusBack = true;  // the focus returns to the box after the message
};

std::vector<ByteLimit> byteLimits(const SlipFamily& kind);
std::optional<ByteLimit> byteLimitOf(const SlipFamily& kind, const QString& box);

// The text cut by the rule; the text itself when it is within the limit.
QString cutToLimit(const QString& text, const ByteLimit& limit);

}  // namespace slips
