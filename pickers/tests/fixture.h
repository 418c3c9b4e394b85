#pragma once
// A main database (and, where a test needs it, the sister product's
// maintenance database) made fresh for each test and installed as the
// running program's databases; the pick context starts empty.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "common/dbconn.h"
#include "pickers/pickcontext.h"
#include "schema/fixtures.h"
#include "testsupport/forlook.h"
#include "testsupport/testsupport.h"

namespace pickertest {

using schema::DatabaseKind;
using schema::fixtures::Values;

class PickersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::resetDbModule();
    pickers::resetPickContext();
    main = schema::fixtures::makeDatabase(testsupport::testFolder() + "/dolka5.mdb", DatabaseKind::Main);
    common::dbModule().MainDb = main;
  }
  void TearDown() override {
    common::resetDbModule();
    main.close();
    sister.close();
  }

  void useSister() {
    sister = schema::fixtures::makeDatabase(testsupport::testFolder() + "/meka7dat.mdb",
                                            DatabaseKind::Maintenance);
    common::dbModule().SeibiDb = sister;
    common::dbModule().SeibiOn = true;
  }
  void add(const QString& table, const Values& values) { schema::fixtures::addRow(main, table, values); }
  void addSister(const QString& table, const Values& values) {
    schema::fixtures::addRow(sister, table, values, DatabaseKind::Maintenance);
  }
  pickers::PickContext& pick() { return pickers::pickContext(); }
  QStringList boxes() const { return testsupport::msgBoxes().texts(); }

  platform::Database main, sister;
};

// One column of a list, top to bottom.
template <class Grid>
QStringList column(const Grid& data, const QString& heading) {
  QStringList out;
  for (int r = 0; r < int(data.rows.size()); ++r) out << data.text(r, heading);
  return out;
}

// Makes the window the active one, so that focus moves as a user sees it.
inline void activate(QWidget& window) {
  QApplication::setActiveWindow(&window);
  (void)QTest::qWaitForWindowActive(&window);
}

// Types a text into the widget with the focus-free key events a user's typing
// makes (any characters, not only ASCII).
inline void typeText(QWidget* widget, const QString& text) {
  testsupport::enterText(widget, testsupport::Entry::Keys, text);
}

// The window as it looks, for a person to check (written beside the build).
inline void grab(QWidget& window, const QString& name) { testsupport::grabForALook(window, "pickers-grabs", name); }

}  // namespace pickertest
