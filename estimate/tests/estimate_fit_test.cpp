// Every figure of the estimate shows whole: each box and label that shows an
// amount holds the widest amount a box takes, in the font it is actually
// drawn in, at the design size and at every size the screen can take.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>

#include "common/format.h"
#include "common/values.h"
#include "estimatewindow.h"
#include "platform/forms_textbox.h"
#include "platform/forms_fit.h"
#include "slips/estimateform.h"
#include "slips/slipscreen.h"
#include "testsupport/forlook.h"

using testsupport::msgBoxes;

namespace {

class EstimateFitTest : public estimatetest::EstimateWindowTest<::testing::Test> {
 protected:
  // The controls of the table that show an amount, and are shown.
  std::vector<QWidget*> amountControls() {
    std::vector<QWidget*> out;
    for (const auto& row : slips::estimateForm().controls) {
      if (row.kind != platform::forms::Kind::TextBox && row.kind != platform::forms::Kind::Label) continue;
      if (!slips::isAmountBox(row.name) && !slips::amountFieldOf(row.name)) continue;
      QWidget* w = box(row.name);
      if (w && w->isVisibleTo(&screen->form())) out.push_back(w);
    }
    return out;
  }
  // The widest a control shows: any amount of the ±999,999,999 range with
  // separators, or, for the short boxes (months, counts), the most digits
  // they take.
  static QString widest(QWidget* w, bool negative) {
    const auto* edit = qobject_cast<platform::forms::TextBox*>(w);
    if (!edit || edit->typingLimit() == 0 || edit->typingLimit() >= 10)
      return negative ? QStringLiteral("-999,999,999") : QStringLiteral("999,999,999");
    const int digits = negative ? edit->typingLimit() - 1 : edit->typingLimit();
    const QString nines = common::formatNumber(common::N_chk(QString(digits, u'9')), common::fmt::Yen);
    return negative ? "-" + nines : nines;
  }
  static void setShown(QWidget* w, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
  }
  // The width the control has for its text, from its style and contents.
  static qreal room(QWidget* w) { return platform::forms::textRoom(w); }
  static qreal width(QWidget* w, const QString& text) {
    return QFontMetricsF(w->font()).horizontalAdvance(text);
  }
};

}  // namespace

TEST_F(EstimateFitTest, TheWidestAmountFitsEveryAmountControlAtEverySize) {
  start();
  platform::forms::Form& form = screen->form();
  const QSize design = form.minimumSize();
  const QSize sizes[] = {design, {design.width(), form.maximumHeight()}, form.maximumSize()};
  const auto controls = amountControls();
  ASSERT_GE(controls.size(), 60u);
  for (const QSize& size : sizes) {
    form.resize(size);
    QApplication::processEvents();
    ASSERT_EQ(form.size(), size);
    for (const bool negative : {true, false}) {
      for (QWidget* w : controls) setShown(w, widest(w, negative));
      (void)form.grab();  // drawn as the user sees it
      for (QWidget* w : controls) {
        SCOPED_TRACE(w->objectName().toStdString() + " at " + std::to_string(size.width()) + "x" +
                     std::to_string(size.height()));
        EXPECT_LE(width(w, widest(w, negative)), room(w)) << "font " << w->font().pointSizeF();
        // The amount boxes stay readable; the narrow count and rate columns
        // of the plan only have to show such a figure whole.
        if (w->width() >= 60) { EXPECT_GE(w->font().pointSizeF(), 5.5) << "still readable"; }
      }
    }
    // A short figure is drawn in the control's own font again.
    for (QWidget* w : controls) setShown(w, QStringLiteral("1"));
    (void)form.grab();
    for (QWidget* w : controls)
      EXPECT_EQ(w->font(), platform::forms::nominalFont(w)) << w->objectName().toStdString();
  }
}

// A slip with 25,000,001 as the body price, at design size: every figure on
// the screen shows whole. The picture is left in the build folder for a look.
TEST_F(EstimateFitTest, ScreenshotOfALargeSlipShowsEveryFigureWhole) {
  start();
  type("Text3(9)", "カローラ");
  type("Text5(1)", "25000001");
  type("Text15", "15000001");
  type("Text6(2)", "111000");
  type("Text7(1)", "33000");
  QApplication::processEvents();
  EXPECT_EQ(text("Text5(1)"), "25,000,001");
  EXPECT_EQ(text("Text15"), "15,000,001");
  EXPECT_FALSE(text("Label62").isEmpty());
  const QImage shot = screen->form().grab().toImage();
  EXPECT_TRUE(shot.save(testsupport::lookFolder("screenshots") + "/estimate-25000001.png"));
  for (QWidget* w : amountControls()) {
    QString shown;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) shown = edit->displayText();
    else if (auto* label = qobject_cast<QLabel*>(w)) shown = label->text();
    EXPECT_LE(width(w, shown), room(w)) << w->objectName().toStdString() << " " << shown.toStdString();
  }
}

// 内消費税 shows "0" on a fresh slip, and again after a save.
TEST_F(EstimateFitTest, IncludedTaxShowsZeroAfterASave) {
  start();
  EXPECT_EQ(text("Label62"), "0");
  type("Text3(9)", "カローラ");
  type("Text5(1)", "1100000");
  EXPECT_EQ(text("Label62"), "100,000");
  key(Qt::Key_F12);
  ASSERT_EQ(text("Text3(9)"), "") << "saved";
  EXPECT_EQ(text("Label62"), "0");
}
