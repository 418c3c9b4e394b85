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
#include "testsupport/testsupport.h"

namespace saletest {

using testsupport::msgBoxes;

class SaleWindowTest : public ::testing::Test {
 protected:
  SaleWindowTest() {
    frametest::startedByMenu(slips::saleFamily().programKey);
    QDir().mkpath(fixture.data + "/tmp");
    common::regSave(common::RegKey::BackupTmpPath, fixture.data + "/tmp");
    platform::setFixedNow(QDateTime(QDate(2025, 6, 30), QTime(10, 0, 0)));
  }
  ~SaleWindowTest() override {
    actions.reset();
    screen.reset();
    platform::setFixedNow(QDateTime());
  }

  void start() {
    screen = std::make_unique<slips::SaleScreen>();
    actions = std::make_unique<slips::SlipActions>(
        *screen, slips::SlipDesktop{.showSlipList =
                                        [this](const pickers::HostProfile&) {
                                          listMode = pickers::pickContext().Win_Mode;
                                          pickers::pickContext().Win_Ret = picked;
                                        },
                                    .chooseFile = {}});
    ASSERT_TRUE(screen->start());
    screen->form().show();
    frametest::activate(screen->form());
  }
  QWidget* box(const QString& name) { return screen->form().control(name); }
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
  void key(Qt::Key k) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &screen->form(), k);
    QApplication::processEvents();
  }
  QString focused() { return screen->view().boxOf(QApplication::focusWidget()); }
  QVariant work(const QString& column) {
    return common::MainDb().scalar("SELECT " + column + " FROM tyu_tmp");
  }
  int count(const QString& table) { return common::MainDb().scalar("SELECT COUNT(*) FROM " + table).toInt(); }

  estimatetest::EstimateFixture fixture;
  frametest::EndRecorder ends;
  std::unique_ptr<slips::SaleScreen> screen;
  std::unique_ptr<slips::SlipActions> actions;
  QString listMode;
  QString picked;
};

}  // namespace saletest
