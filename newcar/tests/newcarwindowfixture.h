/*
 * Starts the new-car screen as the menu does, on an estimate fixture with the new-car counter at
 * 900001 and a clock fixed at 2025-06-30 10:00, and supplies the keystrokes a clerk uses. start()
 * creates the screen and then its actions. The record-list request is answered without a window:
 * the callback notes the asking program key and returns `picked` through Win_Ret. Tests read
 * controls by name and count rows in the main database.
 */
#pragma once
// The new-car screen started as the menu starts it, on a small database
// whose new-car counter stands at 900001, and the keys a clerk presses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <memory>

#include "common/ini.h"
#include "newcar/newcarscreen.h"
#include "pickers/pickcontext.h"
#include "platform/clock.h"
#include "slips/slipactions.h"
#include "slips/tests/estimatefixture.h"

namespace newcartest {

class NewCarWindowTest : public ::testing::Test {
 protected:
  NewCarWindowTest() {
    frametest::startedByMenu(slips::newCarFamily().programKey);
    fixture.ini("Sinsya_SDenNo", "900001");
    QDir().mkpath(fixture.data + "/tmp");
    common::regSave("BackupTmpPath", fixture.data + "/tmp");
    // Fixing the time gives a new record a predictable date.
    platform::setFixedNow(QDateTime(QDate(2025, 6, 30), QTime(10, 0, 0)));
  }
  ~NewCarWindowTest() override { platform::setFixedNow(QDateTime()); }

  void start() {
    screen = std::make_unique<slips::NewCarScreen>();
    actions = std::make_unique<slips::SlipActions>(
        *screen, slips::SlipDesktop{.showSlipList =
                                        [this](const pickers::HostProfile& host) {
                                          listedFor = host.programKey;
                                          // Writes `picked` into Win_Ret as the list's answer;
                                          // listedFor shows whether the list was asked for at all.
                                          pickers::pickContext().Win_Ret = picked;
                                        },
                                    .chooseFile = {}});
    // On failure only start() returns; the test itself keeps running.
    ASSERT_TRUE(screen->start());
    screen->form().show();
    frametest::activate(screen->form());
  }
  QWidget* box(const QString& name) { return screen->form().control(name); }
  QString label(const QString& name) { return screen->form().control<QLabel>(name)->text(); }
  // Enters the box, selects what it shows and types over it, key by key.
  void typeOver(const QString& name, const QString& typed) {
    QWidget* w = box(name);
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Ctrl+A selects what the box holds, so the first typed character replaces it. With "" nothing
    // is erased and the old text stays selected.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : typed) {
      // The character goes as event text under Key_unknown, so kana can be typed.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      // No processEvents here: type() runs it after Enter, and a direct caller must run it.
      QApplication::sendEvent(w, &press);
    }
  }
  // Types over the box and leaves it with Enter.
  void type(const QString& name, const QString& typed) {
    typeOver(name, typed);
    QTest::keyClick(box(name), Qt::Key_Return);
    QApplication::processEvents();
  }
  void key(Qt::Key k) {
    QWidget* focus = QApplication::focusWidget();
    // Falls back to the form when nothing has the focus.
    QTest::keyClick(focus ? focus : &screen->form(), k);
    QApplication::processEvents();
  }
  QColor taxFrameColour() { return box("Frame1")->palette().color(QPalette::Window); }
  int count(const QString& table) {
    return common::MainDb().scalar("SELECT COUNT(*) FROM " + table).toInt();
  }

  estimatetest::EstimateFixture fixture;
  frametest::EndRecorder ends;
  std::unique_ptr<slips::NewCarScreen> screen;
  // Destroyed before `screen`, which it was built on, because it is declared after it.
  std::unique_ptr<slips::SlipActions> actions;
  QString listedFor;
  QString picked;
};

}  // namespace newcartest
