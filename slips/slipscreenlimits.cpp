#include "slips/slipscreenlimits.h"

#include "common/text.h"
#include "slips/slipscreenchain.h"

namespace slips {

std::vector<ByteLimit> byteLimits(const SlipFamily& kind) {
  using enum CutRule;
  std::vector<ByteLimit> out;
  auto add = [&out](const char* array, std::initializer_list<int> boxes, int bytes, CutRule cut,
                    bool back) {
    for (int i : boxes) out.push_back({boxName(array, i), bytes, cut, back});
  };
  // Customer, vehicle and used-car data, the free amount line.
  const CutRule upper = kind.upperCut, lower = kind.lowerCut;
  add("Text3", {1, 7, 8}, 18, upper, true);
  add("Text3", {2, 4, 5, 6, 9, 10, 11, 12}, 34, upper, true);
  add("Text4", {1}, 28, upper, true);
  add("Text4", {2}, 18, upper, true);
  add("Text4", {6, 7}, 10, upper, true);
  add("Text5", {0}, 20, upper, true);
  // Trade-in, insurer and staff, fee names.
  add("Text9", {1, 3}, 18, lower, false);
  add("Text9", {2, 4}, 28, lower, false);
  add("Text9", {5, 6}, kind.tradeInYearBytes, lower, false);
  for (int i : kind.text12Boxes) {
    const int bytes = i == 1 ? 18 : i == 2 ? 8 : 16;
    out.push_back({boxName("Text12", i), bytes, lower, true});
  }
  add("Combo7", {1, 2, 3, 4, 5, 6, 7, 8}, 18, lower, false);
  return out;
}

std::optional<ByteLimit> byteLimitOf(const SlipFamily& kind, const QString& box) {
  for (const ByteLimit& l : byteLimits(kind))
    if (l.box == box) return l;
  return std::nullopt;
}

QString cutToLimit(const QString& text, const ByteLimit& limit) {
  if (common::ByteLen(text) <= limit.bytes) return text;
  if (limit.cut == CutRule::LongestThatFits) return common::leftBytes(text, limit.bytes);
  return common::leftChars(text, limit.bytes / 2);
}

}  // namespace slips
