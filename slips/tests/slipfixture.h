/*
 * Builds a SlipAmounts for a variant by writing each box's UTF-8 text into its field, and checks a
 * slip's shown texts against such a list of boxes.
 */
#pragma once
// Slips filled from small tables of boxes, and checks against such tables.
#include <gtest/gtest.h>

#include <vector>

#include "slips/slipamounts.h"

namespace slips::testing {

struct Box {
  SlipField field;
  const char* text;
};
using Boxes = std::vector<Box>;

inline SlipAmounts slipWith(const SlipVariant& variant, const Boxes& boxes, bool kappu = false) {
  SlipAmounts slip(variant);
  slip.setKappuOn(kappu);
  for (const Box& box : boxes) slip.setText(box.field, QString::fromUtf8(box.text));
  return slip;
}

// Only the listed fields are compared; a mismatch is reported with the caller's label and the
// field's column name.
inline void expectBoxes(const SlipAmounts& slip, const Boxes& expected, const std::string& what) {
  for (const Box& box : expected)
    EXPECT_EQ(slip.text(box.field).toStdString(), box.text)
        << what << ": " << columnName(box.field).toStdString();
}

inline const char* variantName(const SlipVariant& v) {
  // The fee flag is checked first, so a variant with both flags set is named "sale".
  if (v.totalPaymentAddsFee) return "sale";
  return v.tradeInAddsDeposit ? "estimate" : "new car";
}

}  // namespace slips::testing
