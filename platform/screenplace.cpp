#include "platform/screenplace.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

#include "platform/clock.h"

namespace platform {

void centreOnScreen(QWidget& window) {
  const QSize screen = screenSize();
  window.move(std::max(0, (screen.width() - window.width()) / 2),
              std::max(0, (screen.height() - window.height()) / 2));
}

QSize sizeOnScreen(const QWidget& window, const QSize& wanted) {
  // Before the window shows it has no frame to measure: the style's title
  // bar and frame stand for what the window manager adds.
  const QStyle* style = window.style();
  const int border = 2 * style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  const int title = style->pixelMetric(QStyle::PM_TitleBarHeight);
  const QSize screen = screenSize();
  return wanted.boundedTo(QSize(std::max(1, screen.width() - border), std::max(1, screen.height() - title - border)));
}

}  // namespace platform
