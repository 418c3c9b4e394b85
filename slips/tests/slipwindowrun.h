#pragma once
// A slip screen's window and its actions on the estimate fixture's database,
// with a scratch folder for the screen's work files and the clock fixed at
// 2025/06/30 10:00: what every slip screen's window tests start from.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QTest>

#include <memory>

#include "common/frame_registry.h"
#include "common/tests/frame_fixture.h"
#include "platform/clock.h"
#include "slips/tests/estimatefixture.h"

namespace slips::testing {

template <class Screen, class Actions>
class SlipWindowRun {
 protected:
  SlipWindowRun() {
    QDir().mkpath(fixture.data + "/tmp");
    common::regSave(common::RegKey::BackupTmpPath, fixture.data + "/tmp");
    platform::setFixedNow(QDateTime(QDate(2025, 6, 30), QTime(10, 0, 0)));
  }
  ~SlipWindowRun() {
    actions.reset();
    screen.reset();
    platform::setFixedNow(QDateTime());
  }

  // Starts the screen with its actions on `desktop` and shows it.
  template <class Desktop>
  void startWith(Desktop desktop) {
    screen = std::make_unique<Screen>();
    actions = std::make_unique<Actions>(*screen, std::move(desktop));
    ASSERT_TRUE(screen->start());
    screen->form().show();
    frametest::activate(screen->form());
  }

  QWidget* box(const QString& name) { return screen->form().control(name); }
  // A key pressed where the focus is (on the window when nothing has it).
  void key(Qt::Key k) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &screen->form(), k);
    QApplication::processEvents();
  }

  estimatetest::EstimateFixture fixture;
  frametest::EndRecorder ends;
  std::unique_ptr<Screen> screen;
  std::unique_ptr<Actions> actions;
};

}  // namespace slips::testing
