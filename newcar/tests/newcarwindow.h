/*
 * Starts the new-car screen the way the menu does, on an estimate fixture whose new-car counter is
 * 900001 and whose clock is held at 2025-06-30 10:00, and gives tests the typing and keys a clerk
 * uses. start() builds the screen, then the actions that drive it. The record list is wired so
 * that asking for it opens no window: it records which program asked and hands back `picked`
 * through the pick context. Boxes are read by their control names and tables are counted in the
 * main database, so a test can check both what is shown and what is stored.
 */
#pragma once
// The new-car screen started from the menu on a fresh main database, driven
// as a clerk drives it: typing into boxes, leaving them, function keys, and
// the record list answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
    // The fixed time gives a new record a known date, 2025/06/30.
    platform::setFixedNow(QDateTime(QDate(2025, 6, 30), QTime(10, 0, 0)));
  }
  // Hands setFixedNow an empty QDateTime, resetting the time fixed in the constructor.
  ~NewCarWindowTest() override { platform::setFixedNow(QDateTime()); }

  void start() {
    screen = std::make_unique<slips::NewCarScreen>();
    // The actions take *screen, so the screen must exist first. The list callback stores the
    // asking program key and writes `picked` into Win_Ret, as a list window would on a pick.
    actions = std::make_unique<slips::SlipActions>(
        *screen, slips::SlipDesktop{.showSlipList =
                                        [this](const pickers::HostProfile& host) {
                                          listedFor = host.programKey;
                                          pickers::pickContext().Win_Ret = picked;
                                        },
                                    .chooseFile = {}});
    // A failing ASSERT in a helper returns only from start(); the calling test goes on running.
    ASSERT_TRUE(screen->start());
    screen->form().show();
    frametest::activate(screen->form());
  }
  QWidget* box(const QString& name) { return screen->form().control(name); }
  QString label(const QString& name) { return screen->form().control<QLabel>(name)->text(); }
  QString text(const QString& name) {
    QWidget* w = box(name);
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    // Any other kind of widget gives an empty string.
    return {};
  }
  // Types over what the box held (empties it for "") and stays in it.
  void typeInto(const QString& name, const QString& typed) {
    QWidget* w = box(name);
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A has selected everything; Delete removes it, so typing "" leaves the box empty.
    if (typed.isEmpty()) QTest::keyClick(w, Qt::Key_Delete);
    for (const QChar c : typed) {
      // A Key_unknown press that carries the character as its text makes the box insert that text,
      // so characters with no key code, such as kana, can be typed.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &press);
    }
    QApplication::processEvents();
  }
  // Types over what the box held and leaves it with Enter.
  void type(const QString& name, const QString& typed) {
    typeInto(name, typed);
    QTest::keyClick(box(name), Qt::Key_Return);
    QApplication::processEvents();
  }
  void key(Qt::Key k) {
    QWidget* focus = QApplication::focusWidget();
    // With no focused widget, the key goes to the form itself.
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
  // Declared after `screen`, so it is destroyed first, while the screen it holds a reference to
  // still exists.
  std::unique_ptr<slips::SlipActions> actions;
  // Stays empty until the screen asks for the record list.
  QString listedFor;
  QString picked;
};

}  // namespace newcartest
