#pragma once
// What a test needs to see a window work while the program waits: whether
// it is on the screen, the paint events it receives, and clicks and keys as
// the window system hands them to a window (so that a modal window elsewhere
// stops them as it would stop the clerk's).
#include <QObject>
#include <Qt>

class QAbstractItemView;
class QPoint;
class QString;
class QWidget;

namespace testsupport {

// Paint events a window and its widgets receive while it lives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& window);
  int count = 0;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// A click at the middle of `control`, through the window of `control`.
void clickThroughTheScreen(QWidget* control);
// The middle of a grid's cell, on the grid's viewport, where a click on the
// cell lands; and a click there.
QPoint cellCentre(const QAbstractItemView* grid, int row, int column = 0);
void clickCell(QAbstractItemView* grid, int row, int column = 0, Qt::MouseButton button = Qt::LeftButton);
// A key pressed and released on `window`, through the window system.
void keyThroughTheScreen(QWidget& window, Qt::Key key);

// The program's window of `objectName` while it is on the screen; null
// otherwise.
QWidget* shownWindow(const QString& objectName);

}  // namespace testsupport
