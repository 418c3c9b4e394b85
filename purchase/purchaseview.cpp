#include "purchase/purchaseview.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include "common/textentry.h"
#include "platform/colours.h"
#include "platform/forms_datebox.h"
#include "platform/forms_pickwindow.h"

namespace purchase {

using platform::forms::DateBox;
using platform::forms::Kind;

namespace {
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");
}

PurchaseView::PurchaseView(platform::forms::Form& form, PurchaseModel& model, const QStringList& boundLabels,
                           const QStringList& shownByModel)
    : QObject(&form), form_(form), model_(model), leaveRules_(this), shownByModel_(shownByModel) {
  const auto& rows = form.spec().controls;
  for (const auto& row : rows) {
    QWidget* w = form.control(row.name);
    if (!w) continue;
    switch (row.kind) {
      case Kind::TextBox:
      case Kind::ComboBox:
      case Kind::ComboList:
      case Kind::CheckBox:
      case Kind::OptionButton:
      case Kind::DateBox: bind(row.name, w); break;
      case Kind::Label:
        if (boundLabels.contains(row.name)) bind(row.name, w);
        break;
      default: break;
    }
  }
}

void PurchaseView::bind(const QString& box, QWidget* w) {
  widgets_[box] = w;
  boxes_[w] = box;
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    connect(edit, &QLineEdit::textEdited, this, [this, box, edit] {
      if (!syncing_) model_.setText(box, edit->text());
    });
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
    connect(memo, &QPlainTextEdit::textChanged, this, [this, box, memo] {
      if (!syncing_) model_.setText(box, memo->toPlainText());
    });
  } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
    connect(rich, &QTextEdit::textChanged, this, [this, box, rich] {
      if (!syncing_) model_.setText(box, rich->toPlainText());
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
    connect(button, &QAbstractButton::toggled, this, [this, box](bool on) {
      if (!syncing_) model_.setChecked(box, on);
    });
  } else {
    return;  // labels only show
  }
  w->installEventFilter(this);
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) combo->lineEdit()->installEventFilter(this);
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<DateBox*>(w))
    leaveRules_.onLeave(w, [this, box, w] { left(box, w); });
}

QWidget* PurchaseView::widgetOf(const QString& box) const {
  const auto it = widgets_.find(box);
  return it == widgets_.end() ? form_.control(box) : it->second.data();
}

QString PurchaseView::boxOf(const QObject* widget) const {
  const auto it = boxes_.find(widget);
  return it == boxes_.end() ? QString() : it->second;
}

void PurchaseView::pull(const QString& box, QWidget* w) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) model_.setText(box, edit->text());
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) model_.setText(box, memo->toPlainText());
  else if (auto* rich = qobject_cast<QTextEdit*>(w)) model_.setText(box, rich->toPlainText());
  else if (auto* combo = qobject_cast<QComboBox*>(w)) model_.setText(box, combo->currentText());
  else if (auto* date = qobject_cast<DateBox*>(w)) model_.setText(box, date->valueText());
  else if (auto* button = qobject_cast<QAbstractButton*>(w)) model_.setChecked(box, button->isChecked());
  else if (auto* label = qobject_cast<QLabel*>(w)) model_.setText(box, label->text());
}

void PurchaseView::pullAll() {
  for (const auto& [box, w] : widgets_)
    if (w) pull(box, w);
}

void PurchaseView::show(const QString& box, QWidget* w) {
  const QString text = model_.text(box);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    if (edit->text() != text) edit->setText(text);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
    if (memo->toPlainText() != text) memo->setPlainText(text);
  } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
    if (rich->toPlainText() != text) rich->setPlainText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (combo->currentText() == text) return;
    if (combo->isEditable()) combo->setEditText(text);
    else combo->setCurrentIndex(combo->findText(text));
  } else if (auto* date = qobject_cast<DateBox*>(w)) {
    if (date->valueText() != text) date->setValue(QDate::fromString(text, kDateFormat));
  } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
    platform::forms::setOption(option, text == QLatin1String("1"));
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    button->setChecked(text == QLatin1String("1"));
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->text() != text) label->setText(text);
  }
}

void PurchaseView::refresh() {
  syncing_ = true;
  for (const auto& [box, w] : widgets_)
    if (w) show(box, w);
  syncing_ = false;
  for (const QString& name : shownByModel_) {
    const auto it = substitutes_.find(name);
    QWidget* w = it != substitutes_.end() ? it->second.data() : form_.control(name);
    if (w) w->setVisible(model_.visible(name));
  }
  showTitle();
  showPicture();
}

void PurchaseView::showTitle() {
  QWidget* title = form_.control(QStringLiteral("Label1"));
  if (!title) return;
  const qint64 colour = model_.titleColour();
  const auto& rows = form_.spec().controls;
  qint64 design = PurchaseModel::kDesignTitleColour;
  for (const auto& row : rows)
    if (row.name == QLatin1String("Label1")) design = row.backColour;
  QPalette p = title->palette();
  p.setColor(QPalette::Window, platform::colourFromBgr(colour == PurchaseModel::kDesignTitleColour ? design : colour));
  title->setAutoFillBackground(true);
  title->setPalette(p);
}

void PurchaseView::showPicture() {
  auto* image = form_.control<QLabel>(QStringLiteral("Image1"));
  const QString path = model_.text(QStringLiteral("Image1"));
  if (!image || path == pictureShown_) return;
  pictureShown_ = path;
  if (path.isEmpty()) {
    image->clear();
    return;
  }
  image->setScaledContents(true);
  image->setPixmap(QPixmap(path));
}

void PurchaseView::focus(const QString& box) {
  QWidget* w = widgetOf(box);
  if (w && w->isVisibleTo(&form_) && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

void PurchaseView::entered(const QString& box, QWidget* w, Qt::FocusReason reason) {
  pull(box, w);
  const Caret caret = model_.gotFocus(box);
  syncing_ = true;
  show(box, w);
  syncing_ = false;
  const int flag = caret == Caret::SelectAll ? 0 : 1;
  common::SelSetOnEntry(w, flag, reason);
}

void PurchaseView::left(const QString& box, QWidget* w) {
  pull(box, w);
  const bool back = model_.lostFocus(box);
  refresh();
  if (back) w->setFocus(Qt::OtherFocusReason);
}

bool PurchaseView::chainKey(const QString& box, QWidget* w, QKeyEvent* key) {
  ChainKey which;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: which = ChainKey::Enter; break;
    case Qt::Key_Down: which = ChainKey::Down; break;
    case Qt::Key_Up: which = ChainKey::Up; break;
    default: return false;
  }
  const QString target = model_.focusTarget(box, which);
  if (target.isEmpty()) {
    // Enter never reaches a text box, also where it leads nowhere.
    return which == ChainKey::Enter && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w));
  }
  if (target != box) focus(target);
  return true;
}

bool PurchaseView::eventFilter(QObject* watched, QEvent* event) {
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
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (watched == w || qobject_cast<QComboBox*>(w)) return chainKey(box, w, key);
      break;
    }
    default: break;
  }
  return false;
}

}  // namespace purchase
