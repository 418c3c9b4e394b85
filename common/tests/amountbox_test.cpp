// Leaving an amount box, through the model's rule and through the handlers
// of a widget box: an amount beyond the range is refused, but not the amount
// the box already held on entry (older data may hold one), which would trap
// the box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include "common/amountbox.h"
#include "common/boxmodelbase.h"
#include "common/format.h"
#include "platform/forms.h"
#include "platform/forms_textbox.h"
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

// How a text reaches an amount box by the mouse: the middle button's paste of
// the primary selection, clicked into the box from elsewhere or inside the box
// the clerk is in, or a drop onto the box the clerk is in.
enum class ByMouse { MiddleInto, MiddleInside, Drop };

// Sends `text` to `edit` as the mouse would bring it, at the box's left end.
void bringByMouse(QLineEdit* edit, ByMouse way, const QString& text) {
  const QPoint at(4, edit->height() / 2);
  if (way != ByMouse::Drop) {
    QApplication::clipboard()->setText(text, QClipboard::Selection);
    QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier, at);
    return;
  }
  QMimeData data;
  data.setText(text);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &enter);
  QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &dropped);
}

// An amount box takes what the middle button pastes or what is dropped on it
// where Ctrl+V puts a paste: over the figure its entry selected whole, or at
// the caret the clerk placed, never beside the figure where the pointer is.
// Before, both went in at the pointer, beside the figure: a middle click at
// the left of a box holding 0, with 2000000 selected elsewhere, made it
// 20,000,000; into a box holding 1,500 it made 20000001500, refused as too
// long (or, in an editable list, as beyond the range).
TEST(AmountBox, TheMiddleButtonAndADropGoWhereAPasteGoes) {
  using platform::forms::control;
  using platform::forms::Kind;
  platform::forms::FormSpec spec;
  spec.name = "Amounts";
  spec.width = 4000;
  spec.height = 2000;
  platform::forms::Control amount = control("Text1", Kind::TextBox, 0, 0, 1500, 300, {}, {}, 0);
  amount.maxLength = 10;
  spec.controls = {amount, control("Com1", Kind::ComboBox, 0, 450, 1500, 300, {}, {}, 1),
                   control("Text2", Kind::TextBox, 0, 900, 1500, 300, {}, {}, 2)};
  platform::forms::Form form(spec);
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QWidget* other = form.control("Text2");
  for (const char* box : {"Text1", "Com1"}) bindAmountBox(form.control(box), fmt::Yen);
  const bool middleButton = QApplication::clipboard()->supportsSelection();

  const struct {
    const char* what;
    ByMouse way;
    const char* held;
    int caret;  // where the clerk put the caret in the box; -1: as the entry left it
    const char* left;
  } cases[] = {
      {"middle button into a box holding 0", ByMouse::MiddleInto, "0", -1, "2,000,000"},
      {"middle button into a box holding an amount", ByMouse::MiddleInto, "1,500", -1, "2,000,000"},
      {"middle button inside the box", ByMouse::MiddleInside, "1,500", -1, "2,000,000"},
      {"middle button at the caret placed", ByMouse::MiddleInside, "15", 2, "152,000,000"},
      {"drop onto a box holding 0", ByMouse::Drop, "0", -1, "2,000,000"},
      {"drop at the caret placed", ByMouse::Drop, "15", 2, "152,000,000"},
  };
  for (const char* box : {"Text1", "Com1"}) {
    QWidget* w = form.control(box);
    QLineEdit* edit = platform::forms::textBoxOf(w);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(box) + ": " + c.what);
      if (c.way != ByMouse::Drop && !middleButton) continue;  // no primary selection here (X11 has one)
      msgBoxes().reset();
      other->setFocus(Qt::TabFocusReason);
      edit->setText(QString::fromUtf8(c.held));
      if (c.way != ByMouse::MiddleInto) w->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      if (c.caret >= 0) edit->setCursorPosition(c.caret);
      bringByMouse(edit, c.way, "2000000");
      QApplication::processEvents();
      EXPECT_TRUE(w->hasFocus());
      other->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      EXPECT_EQ(edit->text().toStdString(), c.left);
      EXPECT_EQ(msgBoxes().texts().join(u'|').toStdString(), "");
    }
  }
}

}  // namespace
