#include "testsupport/tabwalk.h"

#include <QApplication>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QWidget>

namespace testsupport {
namespace {

bool takesTab(const QWidget* w) {
  return !w->focusProxy() && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// A group of options (the exclusive options of one frame) is one stop, named
// by its first option that takes the focus.
QWidget* groupOf(QWidget* w) {
  auto* option = qobject_cast<QRadioButton*>(w);
  if (!option || !option->autoExclusive() || !option->parentWidget()) return w;
  for (QRadioButton* first : option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    if (first->autoExclusive() && takesTab(first)) return first;
  return w;
}

// The widget that stands for `w` in the walk: the one whose focus proxy it is
// not (an editable combo's line edit stands for the combo), its group for an
// option.
QWidget* stopOf(QWidget* w) {
  while (w && w->parentWidget() && w->parentWidget()->focusProxy() == w) w = w->parentWidget();
  return groupOf(w);
}

QString nameOf(const QWidget* w) {
  if (!w) return QStringLiteral("(no focus)");
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) + "@" +
                                         QString::number(quintptr(w), 16)
                                   : w->objectName();
}

QStringList expectedStops(QWidget& window) {
  QStringList out;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!takesTab(w) || groupOf(w) != w || w->window() != &window) continue;
    out << nameOf(w);
  }
  return out;
}

// Presses the key on the focus widget until the focus is back at `start`, at
// most `limit` times. Faults: a stop hidden or disabled, the focus lost.
QStringList walk(QWidget* start, bool forward, int limit, QStringList& faults) {
  QStringList stops;
  for (int i = 0; i < limit; ++i) {
    QWidget* from = QApplication::focusWidget();
    if (!from || from->window() != start->window()) {
      faults << QStringLiteral("the focus left the window");
      return stops;
    }
    if (forward) QTest::keyClick(from, Qt::Key_Tab);
    else QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget* focus = QApplication::focusWidget();
    QWidget* at = stopOf(focus);
    stops << nameOf(at);
    if (focus && (!focus->isVisible() || !focus->isEnabled()))
      faults << QStringLiteral("%1 reached %2, hidden or disabled").arg(forward ? "Tab" : "Shift+Tab", nameOf(focus));
    if (at == start) return stops;
  }
  faults << QStringLiteral("%1 never came back to %2: %3")
                .arg(forward ? "Tab" : "Shift+Tab", nameOf(start), stops.join(' '));
  return stops;
}

void checkOnce(const QStringList& stops, const QStringList& expected, const char* key, QStringList& faults) {
  QSet<QString> seen;
  for (const QString& s : stops) {
    if (seen.contains(s)) faults << QStringLiteral("%1 reached %2 twice").arg(key, s);
    seen.insert(s);
  }
  for (const QString& e : expected)
    if (!seen.contains(e)) faults << QStringLiteral("%1 never reached %2").arg(key, e);
  for (const QString& s : seen)
    if (!expected.contains(s)) faults << QStringLiteral("%1 reached %2, which takes no Tab").arg(key, s);
}

// `stops` turned to begin at `first` (when it holds it).
QStringList from(const QStringList& stops, const QString& first) {
  const int at = stops.indexOf(first);
  if (at < 0) return stops;
  return stops.mid(at) + stops.mid(0, at);
}

}  // namespace

TabWalk walkTabs(QWidget& window, const QStringList& tabOrder) {
  TabWalk out;
  out.expected = expectedStops(window);
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus->window() == &window && !focus->isVisible()) {
    out.faults << QStringLiteral("the focus is on %1, hidden: keys typed go where the clerk cannot see")
                      .arg(nameOf(focus));
    return out;
  }
  if (!focus || focus->window() != &window || !takesTab(stopOf(focus))) {
    // Keys typed then go to the window itself, or to a control the mouse
    // put the focus on (a tab strip clicked): Tab gives the focus to a stop.
    out.startedWithoutFocus = true;
    QTest::keyClick(&window, Qt::Key_Tab);
    focus = QApplication::focusWidget();
  }
  QWidget* start = stopOf(focus);
  if (out.expected.isEmpty() && start == &window) return out;  // nothing takes Tab: nothing to walk
  if (!start || start->window() != &window) {
    out.faults << QStringLiteral("Tab gives the window no focus");
    return out;
  }
  const int limit = int(out.expected.size()) * 2 + 4;
  out.forward = walk(start, true, limit, out.faults);
  out.backward = walk(start, false, limit, out.faults);
  if (!out.faults.isEmpty()) return out;
  checkOnce(out.forward, out.expected, "Tab", out.faults);
  checkOnce(out.backward, out.expected, "Shift+Tab", out.faults);
  // Shift+Tab runs Tab's stops backwards: both end at the start.
  QStringList reversed(out.forward.rbegin() + 1, out.forward.rend());
  reversed << out.forward.last();
  if (out.backward != reversed)
    out.faults << QStringLiteral("Shift+Tab ran %1, not Tab's %2 backwards").arg(out.backward.join(' '), out.forward.join(' '));
  QStringList ordered;
  for (const QString& s : tabOrder) {
    QWidget* w = window.findChild<QWidget*>(s);
    const QString stop = w ? nameOf(stopOf(w)) : s;
    if (out.expected.contains(stop) && !ordered.contains(stop)) ordered << stop;
  }
  if (!ordered.isEmpty() && from(out.forward, ordered.first()) != ordered)
    out.faults << QStringLiteral("Tab ran %1, the table's order is %2").arg(out.forward.join(' '), ordered.join(' '));
  return out;
}

}  // namespace testsupport
