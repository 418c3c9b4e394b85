#pragma once
// The new-car screen started from the menu on a fresh main database, with
// the record list answered through the list window's own model and the
// picture dialog answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>

#include "common/ini.h"
#include "newcar/newcarscreen.h"
#include "pickers/pickcontext.h"
#include "pickers/slip_list.h"
#include "platform/clock.h"
#include "slips/slipactions.h"
#include "slips/tests/estimatefixture.h"
#include "slips/tests/slipwindowrun.h"
#include "testsupport/testsupport.h"

namespace newcartest {

using testsupport::msgBoxes;

class NewCarWindowTest : public ::testing::Test,
                         protected slips::testing::SlipWindowRun<slips::NewCarScreen, slips::SlipActions> {
 protected:
  NewCarWindowTest() {
    frametest::startedByMenu(slips::newCarFamily().programKey);
    fixture.ini("Sinsya_SDenNo", "900001");
    QDir().mkpath(fixture.data + "/pic");
  }

  void start() {
    startWith(slips::SlipDesktop{.showSlipList = [this](const pickers::HostProfile& host) { showList(host); },
                                 .chooseFile = [this](const slips::PictureDialogRequest&) { return chosen; }});
  }

  QString text(const QString& name) { return testsupport::shownText(box(name)); }
  // Types over what the box held (empties it for "") and stays in it.
  void typeInto(const QString& name, const QString& typed) {
    QWidget* w = box(name);
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    if (typed.isEmpty()) QTest::keyClick(w, Qt::Key_Delete);
    testsupport::enterText(w, testsupport::Entry::Keys, typed);
    QApplication::processEvents();
  }
  // Types over what the box held and leaves it with Enter.
  void type(const QString& name, const QString& typed) {
    typeInto(name, typed);
    QTest::keyClick(box(name), Qt::Key_Return);
    QApplication::processEvents();
  }
  void click(const QString& name) {
    QTest::mouseClick(box(name), Qt::LeftButton, {}, QPoint(20, 5));
    QApplication::processEvents();
  }
  QString focused() { return screen->view().boxOf(QApplication::focusWidget()); }
  platform::Database& db() { return common::MainDb(); }
  int count(const QString& table, const QString& where = "1") {
    return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where).toInt();
  }
  QString counter() { return common::DBGetF(common::IniKey::Sinsya_SDenNo); }
  QColor taxFrameColour() { return testsupport::shownFrameColour(box("Frame1")); }
  // F12 with a vehicle name: the record on the screen is stored.
  void saveAs(const QString& vehicle) {
    type("Text3(9)", vehicle);
    key(Qt::Key_F12);
  }
  // F3 answered Yes on the record `number`.
  void loadRecord(const QString& number) {
    picked = number;
    msgBoxes().queueAnswers({platform::mb::Yes});
    key(Qt::Key_F3);
  }

  // The list window: the record to pick ("" closes it without a pick), and
  // what it showed.
  QString picked;
  QString listedFor;  // the program key of the screen that asked for the list
  QString listHeading, listMode, retOnOpening;
  QStringList listed;
  bool listClosedByTheWindowBox = false;  // closed without 戻る: Win_Ret untouched
  std::optional<QString> chosen;  // the picture dialog's answer

 private:
  void showList(const pickers::HostProfile& host) {
    listedFor = host.programKey;
    retOnOpening = pickers::pickContext().Win_Ret;
    listMode = pickers::pickContext().Win_Mode;
    if (listClosedByTheWindowBox) return;
    pickers::SlipList list(host, pickers::pickContext());
    list.open();
    listHeading = list.heading();
    listed.clear();
    int row = -1;
    for (int r = 0; list.list().hasRow(r); ++r) {
      listed << list.list().text(r, QStringLiteral("伝票番号"));
      if (listed.back() == picked) row = r;
    }
    if (row < 0 || !list.pick(row)) list.cancel();
  }
};

}  // namespace newcartest
