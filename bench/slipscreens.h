#pragma once
// The slip screens the benchmarks open: each kind's control table and window.
#include <QString>

#include <memory>

#include "platform/forms.h"
#include "slips/slipwindow.h"

namespace slips {
struct SlipFamily;
}

namespace bench {

struct SlipScreenKind {
  const slips::SlipFamily& family;
  platform::forms::FormSpec (*form)();
  std::unique_ptr<slips::SlipWindow> (*window)();
};

// The kind of `programKey` (estimate, salesorder, newcarentry); the estimate
// for a key it does not know.
const SlipScreenKind& slipScreen(const QString& programKey);

}  // namespace bench
