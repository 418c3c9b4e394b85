#include "slips/slipscreenlimits.h"

#include <algorithm>
#include <map>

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
  // Registered owner (the sale's Text12(1) to (4) and (7)) and the common
  // remarks Text12(5) and (6).
  static const std::map<int, int> kText12Bytes = {{1, 18}, {2, 8}, {3, 10}, {4, 6}, {5, 16}, {6, 16}, {7, 8}};
  for (int i : kind.text12Boxes)
    out[platform::forms::member("Text12", i)] = {.bytes = kText12Bytes.at(i), .cut = lower};
  // The sale's contract: the bill issuer's address, name and telephone.
  if (std::find(kind.writeOrder.begin(), kind.writeOrder.end(), Section::Contract) != kind.writeOrder.end()) {
    add("Text11", {3, 4}, 18, lower, true);
    add("Text11", {5}, 12, lower, true);
  }
  add("Combo7", {1, 2, 3, 4, 5, 6, 7, 8}, 18, lower, false);
  return out;
}

}  // namespace slips
