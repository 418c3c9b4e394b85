/*
 * Turns a status bar's direct child labels into a clock: those before the last two are disabled,
 * the second-to-last shows the time and the last the date, both set at once and then every second
 * by a timer the bar owns.
 */
#include "common/statusbar.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "platform/clock.h"

namespace common {

void keepStatusBarCurrent(QStatusBar* bar) {
  const auto panels = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  // With fewer than two labels nothing is changed and no timer starts.
  if (panels.size() < 2) return;
  for (qsizetype i = 0; i < panels.size() - 2; ++i) panels[i]->setEnabled(false);
  auto update = [time = panels[panels.size() - 2], date = panels[panels.size() - 1]] {
    const QDateTime now = platform::now();
    time->setText(now.toString(QStringLiteral("H:mm")));
    date->setText(now.toString(QStringLiteral("yyyy/MM/dd")));
  };
  update();
  auto* timer = new QTimer(bar);
  QObject::connect(timer, &QTimer::timeout, bar, update);
  timer->start(1000);
}

}  // namespace common
