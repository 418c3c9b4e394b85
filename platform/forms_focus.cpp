/*
 * Moves focus between a form's named boxes on Enter and the up and down arrows, and runs a rule
 * when a box loses focus. FocusChain looks up each step's box on the form once, when it is
 * constructed, and filters that box's key presses. chainTarget picks the target name and the
 * filter focuses that box. LeaveRules keeps one rule per widget and runs it through its guard on
 * focus out or from leaveNow, landing a DateBox's typing first.
 */
#include "platform/forms_focus.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/forms.h"
#include "platform/forms_datebox.h"

namespace platform::forms {

QString chainTarget(const std::vector<ChainStep>& chain, const QString& box, ChainKey key) {
  for (const ChainStep& s : chain) {
    if (s.box != box) continue;
    if (s.target) return s.target(key);
    switch (key) {
      // Enter falls back from enter to next to the box itself; the last step built by inOrder has
      // no next, so Enter there returns its own name and the filter swallows the key.
      case ChainKey::Enter: return !s.enter.isEmpty() ? s.enter : !s.next.isEmpty() ? s.next : box;
      // Without arrows the result is empty, so the filter lets the arrow key reach the box.
      case ChainKey::Down: return s.arrows ? s.next : QString();
      case ChainKey::Up: return s.arrows ? s.previous : QString();
    }
  }
  return QString();
}

QString member(const QString& array, int index) {
  return array + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

QStringList members(const QString& array, int first, int last) {
  QStringList names;
  for (int i = first; i <= last; ++i) names << member(array, i);
  return names;
}

FocusChain::FocusChain(Form& form, std::vector<ChainStep> steps)
    : QObject(&form), form_(form), steps_(std::move(steps)) {
  for (const ChainStep& s : steps_) {
    QWidget* field = form.control(s.box);
    // A name with no control at construction gets no filter, and its step is never used.
    if (!field) continue;
    boxes_[field] = s.box;
    field->installEventFilter(this);
  }
}

std::vector<ChainStep> FocusChain::inOrder(const QStringList& fields) {
  std::vector<ChainStep> steps;
  for (int i = 0; i < fields.size(); ++i) {
    ChainStep s;
    s.box = fields[i];
    if (i + 1 < fields.size()) s.next = fields[i + 1];
    if (i > 0) s.previous = fields[i - 1];
    steps.push_back(s);
  }
  return steps;
}

bool FocusChain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto it = boxes_.find(watched);
  if (it == boxes_.end()) return false;
  ChainKey key;
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = ChainKey::Enter; break;
    case Qt::Key_Down: key = ChainKey::Down; break;
    case Qt::Key_Up: key = ChainKey::Up; break;
    default: return false;
  }
  const QString target = chainTarget(steps_, it->second, key);
  if (target.isEmpty()) return false;
  // A named target that is missing from the form still swallows Enter, but lets arrow keys
  // through.
  if (target == it->second) return true;  // the key stays, swallowed
  QWidget* w = form_.control(target);
  if (!w) return key == ChainKey::Enter;
  w->setFocus(Qt::TabFocusReason);
  return true;
}

void LeaveRules::onLeave(QWidget* field, std::function<void()> rule) {
  rules_[field] = std::move(rule);
  field->installEventFilter(this);
  connect(field, &QObject::destroyed, this, [this, field] { rules_.erase(field); });
}

bool LeaveRules::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusOut) return false;
  const auto reason = static_cast<QFocusEvent*>(event)->reason();
  // Switching windows or opening a popup does not count as leaving the box.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
  runRule(watched);
  return false;
}

bool LeaveRules::leaveNow(QWidget* field) { return runRule(field); }

bool LeaveRules::runRule(QObject* field) {
  if (!rules_.contains(field)) return false;
  // A date being typed lands before the rule reads the box.
  if (auto* date = qobject_cast<DateBox*>(field)) date->finishTyping();
  // The rule is looked up again because finishTyping may show a message box, and events run while
  // it is open.
  const auto it = rules_.find(field);
  if (it == rules_.end()) return false;
  const auto rule = it->second;  // the rule may replace itself
  return guard_.run(rule);
}

}  // namespace platform::forms
