#include "slips/slipscreenlimits.h"

#include "slips/slipscreenchain.h"

namespace slips {

std::map<QString, ByteLimit> byteLimits(const SlipFamily& kind) {
  std::map<QString, ByteLimit> out;
  auto add = [&out](const char* array, std::initializer_list<int> boxes, int bytes, CutRule cut,
                    bool back) {
    for (int i : boxes) out[platform::forms::member(array, i)] = {.bytes = bytes, .cut = cut, .focusBack = back};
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
    out[platform::forms::member("Text12", i)] = {.bytes = bytes, .cut = lower};
  }
  add("Combo7", {1, 2, 3, 4, 5, 6, 7, 8}, 18, lower, false);
  return out;
}

std::optional<ByteLimit> byteLimitOf(const SlipFamily& kind, const QString& box) {
  const auto limits = byteLimits(kind);
  const auto it = limits.find(box);
  if (it == limits.end()) return std::nullopt;
  return it->second;
}

}  // namespace slips
