#include "platform/forms_focus.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/forms.h"
#include "platform/forms_datebox.h"

namespace platform::forms {

FocusChain::FocusChain(Form& form, const std::vector<Step>& steps) : QObject(&form) {
  for (const Step& s : steps) {
    QWidget* field = form.control(s.field);
    if (!field) continue;
    Link link;
    link.next = s.next.isEmpty() ? nullptr : form.control(s.next);
    link.previous = s.previous.isEmpty() ? nullptr : form.control(s.previous);
    link.arrows = s.arrows;
    links_[field] = link;
    field->installEventFilter(this);
  }
}

std::vector<FocusChain::Step> FocusChain::inOrder(const QStringList& fields) {
  std::vector<Step> steps;
  for (int i = 0; i < fields.size(); ++i) {
    Step s;
    s.field = fields[i];
    if (i + 1 < fields.size()) s.next = fields[i + 1];
    if (i > 0) s.previous = fields[i - 1];
    steps.push_back(s);
  }
  return steps;
}

bool FocusChain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto it = links_.find(watched);
  if (it == links_.end()) return false;
  const Link& link = it->second;
  const int key = static_cast<QKeyEvent*>(event)->key();
  QWidget* target = nullptr;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    target = link.next;
    if (!target) return true;  // Enter is swallowed even at the chain's end
  } else if (link.arrows && key == Qt::Key_Down) {
    target = link.next;
  } else if (link.arrows && key == Qt::Key_Up) {
    target = link.previous;
  }
  if (!target) return false;
  target->setFocus(Qt::TabFocusReason);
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
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
  runRule(watched);
  return false;
}

bool LeaveRules::leaveNow(QWidget* field) { return runRule(field); }

bool LeaveRules::runRule(QObject* field) {
  if (!rules_.contains(field)) return false;
  // A date being typed lands before the rule reads the box.
  if (auto* date = qobject_cast<DateBox*>(field)) date->finishTyping();
  const auto it = rules_.find(field);
  if (it == rules_.end()) return false;
  const auto rule = it->second;  // the rule may replace itself
  return guard_.run(rule);
}

}  // namespace platform::forms
