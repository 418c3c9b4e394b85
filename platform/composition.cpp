#include "platform/composition.h"

#include <QElapsedTimer>
#include <QInputMethodEvent>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// What the input method showed and committed last.
struct CompositionState {
  QString onShow;          // the composition on show now, if any
  QString committed;       // the composition committed last, while its copy may still come
  QElapsedTimer committedAt;
};

CompositionState& state() {
  static CompositionState s;
  return s;
}

// The input method events judged whose delivery is still under way, the
// outermost first.
std::vector<const QEvent*>& underWay() {
  static std::vector<const QEvent*> events;
  return events;
}

// The framework answers over its own connection within milliseconds; a
// busy machine is given a second.
constexpr qint64 kCopyWithinMs = 1000;

}  // namespace

bool dropRepeatedCommit(QEvent* event) {
  if (event->type() != QEvent::InputMethod) return false;
  const auto* input = static_cast<const QInputMethodEvent*>(event);
  CompositionState& s = state();
  const QString commit = input->commitString();
  const QString preedit = input->preeditString();
  const bool plainCommit = !commit.isEmpty() && preedit.isEmpty() && input->replacementLength() == 0;
  if (plainCommit && s.onShow.isEmpty() && commit == s.committed && s.committedAt.isValid() &&
      s.committedAt.elapsed() <= kCopyWithinMs) {
    s.committed.clear();
    return true;
  }
  if (plainCommit && commit == s.onShow) {
    s.committed = commit;
    s.committedAt.start();
  } else if (!commit.isEmpty() || !preedit.isEmpty()) {
    s.committed.clear();
  }
  s.onShow = preedit;
  return false;
}

CommitDelivery::CommitDelivery(QEvent* event) {
  if (event->type() != QEvent::InputMethod) return;
  std::vector<const QEvent*>& events = underWay();
  if (std::find(events.begin(), events.end(), event) != events.end()) return;
  dropped_ = dropRepeatedCommit(event);
  if (dropped_) return;
  judged_ = event;
  events.push_back(event);
}

CommitDelivery::~CommitDelivery() {
  if (!judged_) return;
  std::vector<const QEvent*>& events = underWay();
  const auto at = std::find(events.rbegin(), events.rend(), judged_);
  if (at != events.rend()) events.erase(std::next(at).base());
}

}  // namespace platform
