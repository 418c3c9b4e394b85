#pragma once
// An amount box of a slip screen refused by the real message box and typed
// again, as every slip screen's tests check it.
#include <gtest/gtest.h>

#include <functional>

#include "slips/slipamounts.h"
#include "testsupport/testsupport.h"

namespace slips::testing {

// For an amount too large and for no number pasted over "5000" (put in the
// box by `enter`): the one message of the refusal, the box keeps the focus
// and its text, and "999999999" typed again is shown in its format once the
// box is left. `after` checks what the screen did with the amount.
inline void expectRefusedAmountRetyped(QWidget* amountBox, const std::function<void()>& enter,
                                       const std::function<void(const testsupport::RefusedThenRetyped&)>& after) {
  const struct {
    QString pasted;
    const char16_t* message;
  } cases[] = {{"1234567890", kAmountTooLargeMessage}, {"abc", kNotANumberMessage}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted.toStdString());
    enter();
    const auto seen = testsupport::refuseThenRetype(amountBox, c.pasted, "999999999");
    EXPECT_EQ(seen.messages, QStringList{QString::fromUtf16(c.message)});
    EXPECT_TRUE(seen.keptFocus);
    EXPECT_EQ(seen.shownAfterRefusal.toStdString(), "5000");
    EXPECT_EQ(seen.shownAfterRetyping.toStdString(), "999,999,999");
    after(seen);
  }
}

}  // namespace slips::testing
