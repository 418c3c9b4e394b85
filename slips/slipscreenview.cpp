#include "slips/slipscreenview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/textentry.h"
#include "platform/colours.h"
#include "platform/forms_datebox.h"
#include "slips/sliptaxframe.h"

namespace slips {

using platform::forms::Control;
using platform::forms::DateBox;
using platform::forms::Kind;

SlipScreenView::SlipScreenView(platform::forms::Form& form, SlipScreen& model,
                               const QStringList& boundLabels)
    : QObject(&form), form_(form), model_(model), leaveRules_(this) {
  const auto& rows = form.spec().controls;
  const auto& widgets = form.controls();
  for (size_t i = 0; i < rows.size() && i < widgets.size(); ++i) {
    const Control& row = rows[i];
    const bool boundLabel = row.kind == Kind::Label && boundLabels.contains(row.name);
    switch (row.kind) {
      case Kind::TextBox:
      case Kind::ComboBox:
      case Kind::ComboList:
      case Kind::CheckBox:
      case Kind::OptionButton:
      case Kind::DateBox: bind(row, widgets[i]); break;
      case Kind::Label:
        if (boundLabel) bind(row, widgets[i]);
        break;
      default: break;
    }
  }
}

void SlipScreenView::bind(const Control& row, QWidget* w) {
  const QString box = row.name;
  widgets_[box] = w;
  boxes_[w] = box;
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    if (isAmountBox(box)) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(edit, &QLineEdit::textEdited, this, [this, box, edit] {
      if (syncing_) return;
      model_.setText(box, edit->text());
      model_.changed(box);
    });
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (combo->lineEdit()) boxes_[combo->lineEdit()] = box;
    connect(combo, &QComboBox::currentTextChanged, this, [this, box, combo] {
      if (!syncing_) model_.setText(box, combo->currentText());
    });
  } else if (auto* date = qobject_cast<DateBox*>(w)) {
    connect(date, &QDateEdit::dateChanged, this, [this, box, date] {
      if (!syncing_) model_.setText(box, date->valueText());
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    // A check box is written whenever the user changes it, by the mouse or
    // by the keyboard; what the screen shows is what is saved.
    const bool checkBox = qobject_cast<QCheckBox*>(w);
    connect(button, &QAbstractButton::toggled, this, [this, box, checkBox](bool on) {
      if (syncing_) return;
      model_.setText(box, on ? QStringLiteral("1") : QStringLiteral("0"));
      if (!checkBox) return;
      model_.checkBoxClicked();
      emit checkBoxClicked();
    });
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    if (isAmountBox(box) || amountFieldOf(box)) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return;  // labels only show
  }
  w->installEventFilter(this);
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
    combo->lineEdit()->installEventFilter(this);
  const bool hasRules = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                        qobject_cast<DateBox*>(w);
  if (hasRules) leaveRules_.onLeave(w, [this, box, w] { left(box, w); });
}

QWidget* SlipScreenView::widgetOf(const QString& box) const {
  const auto it = widgets_.find(box);
  return it == widgets_.end() ? form_.control(box) : it->second.data();
}

QString SlipScreenView::boxOf(const QObject* widget) const {
  const auto it = boxes_.find(widget);
  return it == boxes_.end() ? QString() : it->second;
}

void SlipScreenView::pull(const QString& box, QWidget* w) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) model_.setText(box, edit->text());
  else if (auto* combo = qobject_cast<QComboBox*>(w)) model_.setText(box, combo->currentText());
  else if (auto* date = qobject_cast<DateBox*>(w)) model_.setText(box, date->valueText());
  else if (auto* button = qobject_cast<QAbstractButton*>(w))
    model_.setText(box, button->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  else if (auto* label = qobject_cast<QLabel*>(w)) model_.setText(box, label->text());
}

void SlipScreenView::pullAll() {
  for (const auto& [box, w] : widgets_)
    if (w) pull(box, w);
}

void SlipScreenView::show(const QString& box, QWidget* w) {
  const QString text = model_.text(box);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    if (edit->text() != text) edit->setText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (combo->currentText() == text) return;
    if (combo->isEditable()) combo->setEditText(text);
    else combo->setCurrentIndex(combo->findText(text));
  } else if (auto* date = qobject_cast<DateBox*>(w)) {
    if (date->valueText() != text) date->setValue(QDate::fromString(text, QStringLiteral("yyyy/MM/dd")));
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    const bool on = text == QLatin1String("1");
    if (button->isChecked() == on) return;
    if (auto* option = qobject_cast<QRadioButton*>(w); option && !on) {
      // An exclusive option cannot be switched off by itself.
      option->setAutoExclusive(false);
      option->setChecked(false);
      option->setAutoExclusive(true);
    } else {
      button->setChecked(on);
    }
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->text() != text) label->setText(text);
  }
}

void SlipScreenView::refresh() {
  syncing_ = true;
  for (const auto& [box, w] : widgets_)
    if (w) show(box, w);
  syncing_ = false;
}

void SlipScreenView::showMode() {
  if (QWidget* title = form_.control(QStringLiteral("Label1"))) {
    QPalette p = title->palette();
    const qint64 colour = model_.titleBackColour();
    p.setColor(QPalette::Window, colour == kToolTipBackColour ? title->palette().color(QPalette::ToolTipBase)
                                                              : platform::colourFromBgr(colour));
    title->setAutoFillBackground(true);
    title->setPalette(p);
  }
  if (QWidget* frame = form_.control(QStringLiteral("Frame1"))) {
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, model_.taxFrameMarked() ? platform::colourFromBgr(kTaxRowLinkedColour)
                                                       : platform::buttonFaceColour());
    frame->setAutoFillBackground(true);
    frame->setPalette(p);
  }
  if (QWidget* del = form_.control(QStringLiteral("DelB"))) del->setVisible(model_.deleteVisible());
  for (const char* name : {"WriB", "DTPicker1", "Combo5"})
    if (QWidget* w = form_.control(QString::fromLatin1(name))) w->setEnabled(!model_.readOnly());
}

void SlipScreenView::focus(const QString& box) {
  QWidget* w = widgetOf(box);
  if (w && w->isVisibleTo(&form_) && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

void SlipScreenView::entered(const QString& box, QWidget* w, Qt::FocusReason reason) {
  const Caret caret = model_.gotFocus(box);
  syncing_ = true;
  show(box, w);
  syncing_ = false;
  const int flag = caret == Caret::SelectAll ? 0 : 1;
  common::SelSetOnEntry(w, flag, reason);
}

void SlipScreenView::leaveThen(const std::function<void()>& work) {
  QWidget* focus = QApplication::focusWidget();
  const QString box = boxOf(focus);
  const QPointer<QWidget> w = box.isEmpty() ? nullptr : widgetOf(box);
  if (w) leaveRules_.leaveNow(w);
  work();
  if (w && w->hasFocus()) entered(box, w, Qt::OtherFocusReason);
}

void SlipScreenView::left(const QString& box, QWidget* w) {
  pull(box, w);
  const bool back = model_.lostFocus(box);
  refresh();
  showMode();
  if (back) w->setFocus(Qt::OtherFocusReason);
}

bool SlipScreenView::chainKey(const QString& box, QKeyEvent* key) {
  ChainKey which;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: which = ChainKey::Enter; break;
    case Qt::Key_Down: which = ChainKey::Down; break;
    case Qt::Key_Up: which = ChainKey::Up; break;
    default: return false;
  }
  const QString target = model_.focusTarget(box, which);
  if (target.isEmpty()) return false;
  if (target != box) focus(target);
  return true;
}

bool SlipScreenView::eventFilter(QObject* watched, QEvent* event) {
  const QString box = boxOf(watched);
  if (box.isEmpty()) return false;
  QWidget* w = widgetOf(box);
  switch (event->type()) {
    case QEvent::FocusIn: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (watched == w && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        entered(box, w, reason);
      break;
    }
    case QEvent::KeyPress:
      if (watched == w || qobject_cast<QComboBox*>(w)) return chainKey(box, static_cast<QKeyEvent*>(event));
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && qobject_cast<QRadioButton*>(w) &&
          model_.optionRightReleased(box)) {
        refresh();
        return true;
      }
      break;
    default: break;
  }
  return false;
}

}  // namespace slips
