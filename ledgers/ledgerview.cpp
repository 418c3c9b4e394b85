/*
 * Gives the ledger labels their look and turns focus events into box entries.
 */
#include "ledgers/ledgerview.h"

#include <QLabel>

#include "platform/colours.h"
#include "platform/forms_label.h"
#include "platform/forms_pickwindow.h"

namespace ledgers {

void styleTitle(QLabel* title) {
  title->setAlignment(Qt::AlignCenter);
  title->setFrameShape(QFrame::Box);
  showTitleColour(title, std::nullopt);
}

void styleCaption(QLabel* caption) {
  caption->setAlignment(Qt::AlignCenter);
  caption->setFrameShape(QFrame::Box);
  // Autofill is needed for the Dark palette colour set below to paint behind the caption.
  caption->setAutoFillBackground(true);
  QPalette p = caption->palette();
  p.setColor(QPalette::Window, p.color(QPalette::Dark));
  caption->setPalette(p);
}

void showTitleColour(QLabel* title, std::optional<long long> bgr) {
  // No colour falls back to the tool-tip colour, the design colour.
  platform::forms::fillLabel(title, bgr ? platform::colourFromBgr(*bgr) : platform::toolTipColour());
}

void onEntry(QWidget* box, std::function<void(Qt::FocusReason)> action) {
  platform::forms::onFocusIn(box, [action = std::move(action)](Qt::FocusReason reason) {
    // Focus that returns because the window became active again or a popup closed is dropped, so
    // the action runs only when the box is really entered.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) action(reason);
  });
}

void onEntry(QWidget* box, std::function<void()> action) {
  onEntry(box, [action = std::move(action)](Qt::FocusReason) { action(); });
}

}  // namespace ledgers
