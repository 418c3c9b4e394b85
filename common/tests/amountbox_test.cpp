// Leaving an amount box, through the model's rule and through the handlers
// of a widget box: an amount beyond the range is refused, but not the amount
// the box already held on entry (older data may hold one), which would trap
// the box.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include "common/amountbox.h"
#include "common/boxmodelbase.h"
#include "common/format.h"
#include "testsupport/testsupport.h"

using namespace common;
using testsupport::msgBoxes;

namespace {

struct LeaveCase {
  const char* held;   // what the box held when it was entered
  const char* typed;  // what it holds when it is left; nullptr: as the entry showed it
  bool refused;
};

const LeaveCase kLeaveCases[] = {
    {"10,000,000,000", nullptr, false},  // held from older data, left as it is
    {"10,000,000,000", "10,000,000,000", false},
    {"10,000,000,000", "１０，０００，０００，０００円", false},  // the same number, written otherwise
    {"-10,000,000,000", "-10000000000", false},
    {"10,000,000,000", "10000000001", true},  // another amount beyond the range
    {"10,000,000,000", "-10000000000", true},
    {"5,000", "1000000000", true},
    {"5,000", "12345678901234567890123", true},  // digits too many to read
    {"", "1000000000", true},
    {"5,000", "999,999,999", false},
    {"10,000,000,000", "999999999", false},
};

std::string traceOf(const LeaveCase& c) {
  return std::string(c.held) + " -> " + (c.typed ? c.typed : "(as entered)");
}

TEST(AmountBox, TheModelsRuleRefusesABeyondAmountButNotTheOneHeldOnEntry) {
  for (const LeaveCase& c : kLeaveCases) {
    SCOPED_TRACE(traceOf(c));
    msgBoxes().reset();
    BoxModelBase model;
    model.setText("Text1", QString::fromUtf8(c.held));
    model.gotFocus("Text1");
    model.setText("Text1", c.typed ? QString::fromUtf8(c.typed) : amountOnEntry(model.text("Text1")));
    const QString left = model.text("Text1");
    EXPECT_EQ(model.refuseAmountBeyondRange("Text1"), c.refused);
    EXPECT_EQ(model.text("Text1"), c.refused ? QString::fromUtf8(c.held) : left);
    EXPECT_EQ(msgBoxes().texts(), c.refused ? QStringList{QString::fromUtf16(kAmountRangeMessage)} : QStringList{});
  }
}

TEST(AmountBox, TheWidgetHandlersRefuseABeyondAmountButNotTheOneHeldOnEntry) {
  const auto focus = [](QWidget* box, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &event);
  };
  for (const LeaveCase& c : kLeaveCases) {
    SCOPED_TRACE(traceOf(c));
    msgBoxes().reset();
    QLineEdit box;
    bindAmountBox(&box, fmt::Yen);
    box.setText(QString::fromUtf8(c.held));
    focus(&box, QEvent::FocusIn);
    if (c.typed) box.setText(QString::fromUtf8(c.typed));
    const QString left = box.text();
    focus(&box, QEvent::FocusOut);
    EXPECT_EQ(box.text(), c.refused ? QString::fromUtf8(c.held) : amountOnLeave(left, fmt::Yen));
    EXPECT_EQ(msgBoxes().texts(), c.refused ? QStringList{QString::fromUtf16(kAmountRangeMessage)} : QStringList{});
  }
}

}  // namespace
