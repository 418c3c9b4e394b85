#pragma once
// The one routine that centres a window on the screen (platform::screenSize,
// so tests fix the screen): its left and top never go below 0. And the size
// a window of no fixed design opens at on a screen that holds less.
class QSize;
class QWidget;

namespace platform {

void centreOnScreen(QWidget& window);

// `wanted`, or less in either direction where the screen (less the room of
// a title bar and the window's border) holds less, so that the whole window
// with its buttons opens on the screen: a small or scaled screen (a 1366 x
// 768 laptop at 125 % holds 1093 x 614 of the window's pixels).
QSize sizeOnScreen(const QWidget& window, const QSize& wanted);

}  // namespace platform
