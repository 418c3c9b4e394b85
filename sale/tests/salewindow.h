#pragma once
// The sale screen started from the menu on a fresh main database, with the
// slip list and the pick-up windows answered by the test.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "common/ini.h"
#include "pickers/pickcontext.h"
#include "platform/clock.h"
#include "sale/saleform.h"
#include "sale/salescreen.h"
#include "slips/slipactions.h"
#include "slips/tests/estimatefixture.h"
#include "slips/tests/slipwindowrun.h"
#include "testsupport/testsupport.h"

namespace saletest {

using testsupport::msgBoxes;

class SaleWindowTest : public ::testing::Test,
                       protected slips::testing::SlipWindowRun<slips::SaleScreen, slips::SlipActions> {
 protected:
  SaleWindowTest() { frametest::startedByMenu(slips::saleFamily().programKey); }

  void start() {
    startWith(slips::SlipDesktop{.showSlipList =
                                     [this](const pickers::HostProfile&) {
                                       listMode = pickers::pickContext().Win_Mode;
                                       pickers::pickContext().Win_Ret = picked;
                                     },
                                 .chooseFile = {}});
  }
  QString text(const QString& name) { return testsupport::shownText(box(name)); }
  void focusOn(const QString& name) {
    QWidget* w = box(name);
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  // Types over what the box that takes the focus for `name` held.
  void type(const QString& name, const QString& typed, Qt::Key leave = Qt::Key_Return) {
    focusOn(name);
    testsupport::typeOver(QApplication::focusWidget(), typed, leave);
  }
  QString focused() { return screen->view().boxOf(QApplication::focusWidget()); }
  QVariant work(const QString& column) {
    return common::MainDb().scalar("SELECT " + column + " FROM tyu_tmp");
  }
  int count(const QString& table) { return common::MainDb().scalar("SELECT COUNT(*) FROM " + table).toInt(); }

  QString listMode;
  QString picked;
};

}  // namespace saletest
