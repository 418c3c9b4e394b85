#include "slips/slipscreenview.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include "common/amountbox.h"
#include "platform/colours.h"
#include "slips/sliptaxframe.h"

namespace slips {

SlipScreenView::SlipScreenView(platform::forms::Form& form, SlipScreen& model, const QStringList& boundLabels)
    : BoxBinding(form, model, boundLabels), model_(model) {
  for (const auto& [box, w] : boundWidgets()) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      if (isAmountBox(box)) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // A box of the slip's amounts: its limit counts the number it reads.
      if (amountFieldOf(box)) common::countAsAmount(edit);
      connect(edit, &QLineEdit::textEdited, this, [this, box = box] {
        if (!syncing()) model_.changed(box);
      });
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      // A check box is written whenever the user changes it, by the mouse or
      // by the keyboard; what the screen shows is what is saved.
      connect(check, &QAbstractButton::toggled, this, [this] {
        if (syncing()) return;
        model_.checkBoxClicked();
        emit checkBoxClicked();
      });
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      if (isAmountBox(box) || amountFieldOf(box)) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
}

void SlipScreenView::showMode() {
  if (QWidget* title = form().control(QStringLiteral("Label1"))) {
    QPalette p = title->palette();
    const qint64 colour = model_.titleBackColour();
    p.setColor(QPalette::Window, colour == kToolTipBackColour ? title->palette().color(QPalette::ToolTipBase)
                                                              : platform::colourFromBgr(colour));
    title->setAutoFillBackground(true);
    title->setPalette(p);
  }
  if (QWidget* frame = form().control(QStringLiteral("Frame1"))) {
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, model_.taxFrameMarked() ? platform::colourFromBgr(kTaxRowLinkedColour)
                                                       : platform::buttonFaceColour());
    frame->setAutoFillBackground(true);
    frame->setPalette(p);
  }
  if (QWidget* del = form().control(QStringLiteral("DelB"))) del->setVisible(model_.deleteVisible());
  for (const char* name : {"WriB", "DTPicker1", "Combo5"})
    if (QWidget* w = form().control(QString::fromLatin1(name))) w->setEnabled(!model_.readOnly());
}

bool SlipScreenView::boxEvent(const QString& box, QWidget* w, QEvent* event) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton || !qobject_cast<QRadioButton*>(w)) return false;
  if (!model_.optionRightReleased(box)) return false;
  refresh();
  return true;
}

}  // namespace slips
