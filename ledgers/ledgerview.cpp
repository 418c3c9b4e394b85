#include "ledgers/ledgerview.h"

#include <QFocusEvent>
#include <QLabel>

#include "platform/colours.h"

namespace ledgers {

void styleTitle(QLabel* title) {
  title->setAlignment(Qt::AlignCenter);
  title->setFrameShape(QFrame::Box);
  title->setAutoFillBackground(true);
  showTitleColour(title, std::nullopt);
}

void styleCaption(QLabel* caption) {
  caption->setAlignment(Qt::AlignCenter);
  caption->setFrameShape(QFrame::Box);
  caption->setAutoFillBackground(true);
  QPalette p = caption->palette();
  p.setColor(QPalette::Window, p.color(QPalette::Dark));
  caption->setPalette(p);
}

void showTitleColour(QLabel* title, std::optional<long long> bgr) {
  QPalette p = title->palette();
  p.setColor(QPalette::Window, bgr ? platform::colourFromBgr(*bgr) : platform::toolTipColour());
  title->setPalette(p);
}

namespace {

class EntryHook : public QObject {
 public:
  EntryHook(QWidget* box, std::function<void(Qt::FocusReason)> action) : QObject(box), action_(std::move(action)) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) action_(reason);
    return false;
  }

 private:
  std::function<void(Qt::FocusReason)> action_;
};

}  // namespace

void onEntry(QWidget* box, std::function<void(Qt::FocusReason)> action) { new EntryHook(box, std::move(action)); }

void onEntry(QWidget* box, std::function<void()> action) {
  onEntry(box, [action = std::move(action)](Qt::FocusReason) { action(); });
}

}  // namespace ledgers
