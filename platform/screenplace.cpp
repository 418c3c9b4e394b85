#include "platform/screenplace.h"

#include <QWidget>

#include <algorithm>

#include "platform/clock.h"

namespace platform {

void centreOnScreen(QWidget& window) {
  const QSize screen = screenSize();
  window.move(std::max(0, (screen.width() - window.width()) / 2),
              std::max(0, (screen.height() - window.height()) / 2));
}

}  // namespace platform
