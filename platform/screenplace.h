#pragma once
// The one routine that centres a window on the screen (platform::screenSize,
// so tests fix the screen): its left and top never go below 0.
class QWidget;

namespace platform {

void centreOnScreen(QWidget& window);

}  // namespace platform
