/*
 * Sends clicks and keys to a widget's native window, so Qt's modal blocking applies. Counts paint
 * events with an event filter and finds shown top-level windows by object name.
 */
#include "testsupport/screeninput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

namespace testsupport {

PaintCounter::PaintCounter(QWidget& window) {
  window.installEventFilter(this);
  // Only the children present now are watched; widgets added later go uncounted.
  for (QWidget* w : window.findChildren<QWidget*>()) w->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::Paint) ++count;
  // Returning false lets each paint event through after counting it.
  return false;
}

void clickThroughTheScreen(QWidget* control) {
  QWidget* window = control->window();
  // The centre is mapped to window coordinates because the click goes to the top-level window.
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, control->rect().center()));
}

QPoint cellCentre(const QAbstractItemView* grid, int row, int column) {
  return grid->visualRect(grid->model()->index(row, column)).center();
}

void clickCell(QAbstractItemView* grid, int row, int column, Qt::MouseButton button) {
  QTest::mouseClick(grid->viewport(), button, {}, cellCentre(grid, row, column));
}

void keyThroughTheScreen(QWidget& window, Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }

QWidget* shownWindow(const QString& objectName) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == objectName && w->isVisible()) return w;
  return nullptr;
}

}  // namespace testsupport
