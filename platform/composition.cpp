#include "platform/composition.h"

#include <QElapsedTimer>
#include <QInputMethodEvent>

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

// The framework answers over its own connection within milliseconds; a
// busy machine is given a second.
constexpr qint64 kCopyWithinMs = 1000;

}  // namespace

bool dropRepeatedCommit(QObject* /*receiver*/, QEvent* event) {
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

}  // namespace platform
