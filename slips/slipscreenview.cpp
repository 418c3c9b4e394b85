#include "slips/slipscreenview.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include "common/amountbox.h"
#include "platform/colours.h"
#include "platform/forms_framebox.h"
#include "platform/forms_label.h"
#include "slips/slipamounts.h"
#include "slips/sliptaxframe.h"

namespace slips {

SlipScreenView::SlipScreenView(platform::forms::Form& form, SlipScreen& model, const QStringList& boundLabels)
    : BoxBinding(form, model, boundLabels),
      model_(model),
      title_(form.control(QStringLiteral("Label1"))),
      deleteButton_(form.control(QStringLiteral("DelB"))) {
  for (const char* name : {"WriB", "DTPicker1", "Combo5"})
    if (QWidget* w = form.control(QString::fromLatin1(name))) closedWhenReadOnly_.push_back(w);
  // The tax frame shows its colour filled by itself, not through its palette
  // (see platform::forms::fillFrame).
  if ((taxFrame_ = form.control(QStringLiteral("Frame1"))))
    platform::forms::fillFrame(taxFrame_, taxFrame_->palette().color(QPalette::Window));
  for (const auto& [box, w] : boundWidgets()) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      if (isAmountBox(box)) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // A box of the slip's amounts: its limit counts the number it reads.
      if (amountFieldOf(box)) common::countAsAmount(edit);
      // A worked-out box shows what the save stores; it takes no typing.
      if (const auto field = amountFieldOf(box); field && isWorkedOutBox(*field)) edit->setReadOnly(true);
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
  if (QWidget* title = title_) {
    // Filled by the title itself, not through its palette (see
    // platform::forms::fillLabel); a colour that stays costs nothing.
    const qint64 colour = model_.titleBackColour();
    platform::forms::fillLabel(title, colour == kToolTipBackColour ? title->palette().color(QPalette::ToolTipBase)
                                                                   : platform::colourFromBgr(colour));
  }
  if (QWidget* frame = taxFrame_)
    platform::forms::fillFrame(frame, model_.taxFrameMarked() ? platform::colourFromBgr(kTaxRowLinkedColour)
                                                              : platform::buttonFaceColour());
  if (QWidget* del = deleteButton_) del->setVisible(model_.deleteVisible());
  const bool closed = model_.readOnly();
  for (QWidget* w : closedWhenReadOnly_) {
    // A box closed while it has the focus is left as the focus moves on, and
    // its leave writes what it shows: it shows the slip's own value first,
    // not the one of the slip shown before (the date of a new slip over an
    // old slip just loaded).
    const QWidget* focus = QApplication::focusWidget();
    if (closed && w->isEnabled() && focus && (focus == w || w->isAncestorOf(focus))) refresh(w);
    w->setEnabled(!closed);
  }
}

bool SlipScreenView::boxEvent(const QString& box, QWidget* w, QEvent* event) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton || !qobject_cast<QRadioButton*>(w)) return false;
  if (!model_.optionRightReleased(box)) return false;
  refresh();
  return true;
}

}  // namespace slips
