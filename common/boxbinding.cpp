#include "common/boxbinding.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "common/procerror.h"
#include "common/textentry.h"
#include "platform/clock.h"
#include "platform/forms_datebox.h"
#include "platform/forms_pickwindow.h"
#include "platform/msgbox.h"

namespace common {

using platform::forms::DateBox;
using platform::forms::Kind;

namespace {

QString onOff(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The bindings alive, for refreshEvery.
std::vector<BoxBinding*>& liveBindings() {
  static std::vector<BoxBinding*> bindings;
  return bindings;
}
}  // namespace

BoxBinding::BoxBinding(platform::forms::Form& form, BoxModel& model, const QStringList& boundLabels)
    : QObject(&form), form_(form), model_(model), leaveRules_(this) {
  for (const auto& row : form.spec().controls) {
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
  // A refresh runs several times a key over every bound box: each widget's
  // kind is found once.
  for (const auto& [box, w] : widgets_) shown_.push_back({box, w, shownAs(w), model_.boxNumber(box)});
  for (size_t i = 0; i < shown_.size(); ++i) follow(i);
  liveBindings().push_back(this);
  for (const auto& row : form.spec().controls)
    if (row.kind == Kind::CommandButton || row.kind == Kind::CheckBox || row.kind == Kind::OptionButton)
      if (QWidget* button = form.control(row.name)) releaseAfterBox(button);
}

BoxBinding::~BoxBinding() { std::erase(liveBindings(), this); }

void BoxBinding::refreshEvery() {
  for (BoxBinding* binding : liveBindings())
    if (!binding->syncing_) binding->showNow();
}

BoxBinding::ShownAs BoxBinding::shownAs(const QWidget* w) {
  if (qobject_cast<const QLineEdit*>(w)) return ShownAs::Edit;
  if (qobject_cast<const QPlainTextEdit*>(w)) return ShownAs::Memo;
  if (qobject_cast<const QComboBox*>(w)) return ShownAs::Combo;
  if (qobject_cast<const DateBox*>(w)) return ShownAs::Date;
  if (qobject_cast<const QRadioButton*>(w)) return ShownAs::Option;
  if (qobject_cast<const QAbstractButton*>(w)) return ShownAs::Button;
  if (qobject_cast<const QLabel*>(w)) return ShownAs::Label;
  return ShownAs::Nothing;
}

void BoxBinding::bind(const QString& box, QWidget* w) {
  widgets_[box] = w;
  boxes_[w] = {box, w};
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    connect(edit, &QLineEdit::textEdited, this, [this, box, edit] {
      if (!syncing_) model_.setText(box, edit->text());
    });
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
    connect(memo, &QPlainTextEdit::textChanged, this, [this, box, memo] {
      if (!syncing_) model_.setText(box, memo->toPlainText());
    });
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (combo->lineEdit()) boxes_[combo->lineEdit()] = {box, w};
    connect(combo, &QComboBox::currentTextChanged, this, [this, box, combo] {
      if (!syncing_) model_.setText(box, combo->currentText());
    });
  } else if (auto* date = qobject_cast<DateBox*>(w)) {
    connect(date, &QDateEdit::dateChanged, this, [this, box, date] {
      if (!syncing_) model_.setText(box, date->valueText());
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    connect(button, &QAbstractButton::toggled, this, [this, box](bool on) {
      if (!syncing_) model_.setText(box, onOff(on));
    });
  } else {
    return;  // labels only show
  }
  w->installEventFilter(this);
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) combo->lineEdit()->installEventFilter(this);
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<DateBox*>(w))
    leaveRules_.onLeave(w, [this, box, w] { left(box, w); });
}

void BoxBinding::follow(size_t index) {
  Shown& bound = shown_[index];
  const auto keep = [this, index](const QString& text) { shown_[index].held = text; };
  if (bound.as == ShownAs::Edit) {
    auto* edit = static_cast<QLineEdit*>(bound.widget.data());
    bound.held = edit->text();
    connect(edit, &QLineEdit::textChanged, this, keep);
  } else if (bound.as == ShownAs::Combo) {
    auto* combo = static_cast<QComboBox*>(bound.widget.data());
    bound.held = combo->currentText();
    connect(combo, &QComboBox::currentTextChanged, this, keep);
  } else if (bound.as == ShownAs::Date) {
    // A date box's text is its date's ("" for none).
    auto* date = static_cast<DateBox*>(bound.widget.data());
    bound.held = date->valueText();
    connect(date, &QDateEdit::dateChanged, this, [keep, date] { keep(date->valueText()); });
  } else {
    return;
  }
  bound.followed = true;
}

QWidget* BoxBinding::widgetOf(const QString& box) const {
  const auto it = widgets_.find(box);
  return it == widgets_.end() ? form_.control(box) : it->second.data();
}

const BoxBinding::BoundTo* BoxBinding::boundTo(const QObject* widget) const {
  const auto it = boxes_.find(widget);
  return it == boxes_.end() ? nullptr : &it->second;
}

QString BoxBinding::boxOf(const QObject* widget) const {
  const BoundTo* bound = boundTo(widget);
  return bound ? bound->box : QString();
}

void BoxBinding::pull(const QString& box, QWidget* w) {
  // A box read back shows what the model holds first, not what it showed
  // before a refresh still due.
  if (showDue_) showNow();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) model_.setText(box, edit->text());
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) model_.setText(box, memo->toPlainText());
  else if (auto* combo = qobject_cast<QComboBox*>(w)) model_.setText(box, combo->currentText());
  else if (auto* date = qobject_cast<DateBox*>(w)) model_.setText(box, date->valueText());
  else if (auto* button = qobject_cast<QAbstractButton*>(w)) model_.setText(box, onOff(button->isChecked()));
  else if (auto* label = qobject_cast<QLabel*>(w)) model_.setText(box, label->text());
}

void BoxBinding::pullAll() {
  for (const auto& [box, w] : widgets_)
    if (w) pull(box, w);
}

void BoxBinding::show(const QString& text, QWidget* w, ShownAs as) {
  switch (as) {
    case ShownAs::Edit: {
      auto* edit = static_cast<QLineEdit*>(w);
      if (edit->text() != text) edit->setText(text);
      break;
    }
    case ShownAs::Memo: {
      auto* memo = static_cast<QPlainTextEdit*>(w);
      // A model may keep its line breaks as CR LF; the box shows them as breaks.
      const QString shown = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
      if (memo->toPlainText() != shown) memo->setPlainText(shown);
      break;
    }
    case ShownAs::Combo: {
      auto* combo = static_cast<QComboBox*>(w);
      if (combo->currentText() == text) return;
      if (combo->isEditable()) combo->setEditText(text);
      else combo->setCurrentIndex(combo->findText(text));
      break;
    }
    case ShownAs::Date: {
      auto* date = static_cast<DateBox*>(w);
      if (date->valueText() != text) date->setValue(platform::slashDate(text));
      break;
    }
    case ShownAs::Option: platform::forms::setOption(static_cast<QRadioButton*>(w), text == QLatin1String("1")); break;
    case ShownAs::Button: static_cast<QAbstractButton*>(w)->setChecked(text == QLatin1String("1")); break;
    case ShownAs::Label: {
      auto* label = static_cast<QLabel*>(w);
      if (label->text() != text) label->setText(text);
      break;
    }
    case ShownAs::Nothing: break;
  }
}

void BoxBinding::refresh() {
  if (showHeld_ > 0) {
    showDue_ = true;
    return;
  }
  showNow();
}

void BoxBinding::showNow() {
  showDue_ = false;
  syncing_ = true;
  for (const Shown& bound : shown_) {
    if (!bound.widget || bound.as == ShownAs::Nothing) continue;
    const QString text = bound.number >= 0 ? model_.numberedText(bound.number) : model_.text(bound.box);
    if (bound.followed && bound.held == text) continue;
    show(text, bound.widget, bound.as);
  }
  syncing_ = false;
  refreshed();
}

void BoxBinding::refresh(QWidget* w) {
  const QString box = boxOf(w);
  if (box.isEmpty()) return;
  syncing_ = true;
  show(model_.text(box), w, shownAs(w));
  syncing_ = false;
}

void BoxBinding::focus(const QString& box) {
  QWidget* w = widgetOf(box);
  if (w && w->isVisibleTo(&form_) && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

void BoxBinding::entered(const QString& box, QWidget* w, Qt::FocusReason reason) {
  if (w == leftByKey_) leftByKey_ = nullptr;
  leaveTold_ = false;
  // A check box or option button entered by a press keeps the mark of the
  // leave that showed a box: that press lost its release to the box.
  if (!qobject_cast<QAbstractButton*>(w)) leaveShowedBox_ = false;
  entering(box, w);
  const Caret caret = model_.gotFocus(box);
  syncing_ = true;
  show(model_.text(box), w, shownAs(w));
  syncing_ = false;
  SelSetOnEntry(w, caret == Caret::SelectAll ? 0 : 1, reason);
}

namespace {

// The work that waits while the box being edited refuses to be left: stored
// or printed, the record would carry what the box held before, not what the
// clerk typed, with nothing left on the screen to tell. The other keys store
// and print nothing; what they show comes with the box put back in it.
constexpr KeyWork kWaitsForTheBox[] = {KeyWork::Save, KeyWork::Print};

bool waitsForTheBox(KeyWork kind) { return std::ranges::find(kWaitsForTheBox, kind) != std::end(kWaitsForTheBox); }

// Swallows a mouse press on a button while `held` says so, and the release
// that belongs to the press swallowed: the button is never down, so it is not
// clicked, and a handler of its release does not run either.
class HeldPress : public QObject {
 public:
  HeldPress(QObject* parent, QWidget* button, std::function<bool()> held)
      : QObject(parent), held_(std::move(held)) {
    button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: holding_ = held_(); return holding_;
      case QEvent::MouseButtonRelease: return std::exchange(holding_, false);
      default: return false;
    }
  }

 private:
  std::function<bool()> held_;
  bool holding_ = false;
};
// Gives a button (or check box) the release its press lost: the press left
// the box being edited first, that leave showed a box, and the clerk let the
// mouse go over the box, where the button never saw it. Without it the button
// would stay down and not act, after a mere message.
class ReleaseAfterBox : public QObject {
 public:
  ReleaseAfterBox(QObject* parent, QWidget* button, std::function<bool(Qt::MouseButton)> lost)
      : QObject(parent), lost_(std::move(lost)) {
    button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    if (lost_(press->button()))
      QCoreApplication::postEvent(watched, new QMouseEvent(QEvent::MouseButtonRelease, press->position(),
                                                           press->scenePosition(), press->globalPosition(),
                                                           press->button(), Qt::NoButton, press->modifiers()));
    return false;
  }

 private:
  std::function<bool(Qt::MouseButton)> lost_;
};

// Whether a modal window blocked `window` while the watch lived; `blocking`
// runs as one is about to.
class ModalWatch : public QObject {
 public:
  explicit ModalWatch(QWidget* window, std::function<void()> blocking = {})
      : handle_(window ? window->windowHandle() : nullptr), blocking_(std::move(blocking)) {
    if (handle_) handle_->installEventFilter(this);
  }
  ~ModalWatch() override {
    if (handle_) handle_->removeEventFilter(this);
  }
  bool blocked() const { return blocked_; }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::WindowBlocked) {
      blocked_ = true;
      if (blocking_) blocking_();
    }
    return false;
  }

 private:
  QPointer<QWindow> handle_;
  std::function<void()> blocking_;
  bool blocked_ = false;
};
}  // namespace

void BoxBinding::showOnceAfter(const std::function<void()>& work) {
  const ModalWatch modal(form_.window(), [this] {
    if (showDue_) showNow();
  });
  ++showHeld_;
  try {
    work();
  } catch (...) {
    if (--showHeld_ == 0 && showDue_) showNow();
    throw;
  }
  if (--showHeld_ == 0 && showDue_) showNow();
}

void BoxBinding::releaseAfterBox(QWidget* button) {
  const QPointer<QWidget> b = button;
  new ReleaseAfterBox(this, button, [this, b](Qt::MouseButton pressed) { return b && pressLostItsRelease(b, pressed); });
  // Asked first: a press the box being edited refused, the mouse let go over
  // the box that told why, does nothing and leaves the button up.
  dropRefusedPress(button, button);
}

void BoxBinding::dropRefusedPress(QWidget* target, QWidget* focusTaker) {
  const QPointer<QWidget> taker = focusTaker;
  const QPointer<BoxBinding> self = this;  // the hook lives with the widget
  platform::forms::dropPressWhen(target, [self, taker](Qt::MouseButton pressed) {
    return self && taker && self->pressRefusedAfterBox(taker, pressed);
  });
}

bool BoxBinding::pressLostItsRelease(const QWidget* button, Qt::MouseButton pressed) {
  return std::exchange(leaveShowedBox_, false) && button->hasFocus() && !(QGuiApplication::mouseButtons() & pressed);
}

bool BoxBinding::pressRefusedAfterBox(const QWidget* button, Qt::MouseButton pressed) const {
  return focusRefusedTo(button) && !(QGuiApplication::mouseButtons() & pressed);
}

void BoxBinding::leaveThen(KeyWork kind, const std::function<void()>& work) {
  const BoundTo* bound = boundTo(QApplication::focusWidget());
  const QString box = bound ? bound->box : QString();
  const QPointer<QWidget> w = bound ? bound->widget : nullptr;
  const bool held = w && leaveHolds(w);
  if (!held || !waitsForTheBox(kind)) {
    const QPointer<QWidget> outer = std::exchange(leftByKey_, w);
    work();
    leftByKey_ = outer;
  }
  if (w && w->hasFocus()) entered(box, w, Qt::OtherFocusReason);
}

void BoxBinding::waitWithButton(QWidget* button, KeyWork kind) {
  if (!button || !waitsForTheBox(kind)) return;
  const QPointer<QWidget> b = button;
  new HeldPress(this, button, [this, b] { return b && (focusRefusedTo(b) || pressFollowsToldLeave(b)); });
}

// The press has moved the focus out of a box whose leave could not write
// what it shows (another program holding the database): the clerk has just
// been told the update failed, so the button waits for its next press.
bool BoxBinding::pressFollowsToldLeave(const QWidget* button) {
  return std::exchange(leaveTold_, false) && button->hasFocus();
}

// The press has moved the focus before the button sees it: a button that
// takes the focus on a click and has not got it, with the box being edited
// holding it after a refused leave, lost it to that box.
bool BoxBinding::focusRefusedTo(const QWidget* button) const {
  return refused_ && (button->focusPolicy() & Qt::ClickFocus) && !button->hasFocus() &&
         !boxOf(QApplication::focusWidget()).isEmpty();
}

bool BoxBinding::leaveHolds(QWidget* w) {
  refused_ = false;
  leaveTold_ = false;
  return leaveRules_.leaveNow(w) && (refused_ || leaveTold_);
}

void BoxBinding::left(const QString& box, QWidget* w) {
  if (w == leftByKey_) return;  // left by the key already
  pull(box, w);
  const ToldFailures told;
  const ModalWatch modal(form_.window());
  // The leave's write may wait for another program: what the clerk types
  // meanwhile goes into the box it was typed at, not into a box telling why.
  const platform::TypeAheadKept typedMeanwhile;
  const bool back = model_.lostFocus(box);
  refused_ = back;
  // A date refused as the box was left has been told too: the key or press
  // that left it would store or print the slip without the date being typed.
  auto* date = qobject_cast<DateBox*>(w);
  leaveTold_ = told.any() || (date && date->takeRefusal());
  // The told failure holds back only the press or key that left the box,
  // which reads it before this event is done; a later press acts.
  if (leaveTold_) QTimer::singleShot(0, this, [this] { leaveTold_ = false; });
  leaveShowedBox_ = modal.blocked();
  refresh();
  afterLeave();
  if (back) w->setFocus(Qt::OtherFocusReason);
}

bool BoxBinding::chainKey(const QString& box, QWidget* w, QKeyEvent* key) {
  ChainKey which;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: which = ChainKey::Enter; break;
    case Qt::Key_Down: which = ChainKey::Down; break;
    case Qt::Key_Up: which = ChainKey::Up; break;
    default: return false;
  }
  const QString target = model_.focusTarget(box, which);
  if (target.isEmpty()) return keyOutsideChain(w, which);
  if (target != box) focus(target);
  return true;
}

bool BoxBinding::eventFilter(QObject* watched, QEvent* event) {
  // A box acts only on these; every other event of a bound widget (paints,
  // palette and style changes, moves, …) passes before the box is looked up.
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      break;
    default:
      return false;
  }
  const BoundTo* bound = boundTo(watched);
  if (!bound) return false;
  const QString box = bound->box;
  QWidget* w = bound->widget;
  switch (event->type()) {
    case QEvent::FocusIn: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (watched == w && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        entered(box, w, reason);
      return false;
    }
    case QEvent::KeyPress:
      if ((watched == w || qobject_cast<QComboBox*>(w)) && isChainKey(box, static_cast<QKeyEvent*>(event)))
        return chainKey(box, w, static_cast<QKeyEvent*>(event));
      return false;
    default: return boxEvent(box, w, event);
  }
}

}  // namespace common
