#pragma once
// Driving the real estimate window in a test, as a user does: typing into
// boxes and leaving them with Enter, function keys, and picking a slip in the
// list window with a click. The window starts on a database with setup's
// settings, a scratch folder and a fixed clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

#include "common/frame_registry.h"
#include "slips/tests/estimatefixture.h"
#include "slips/tests/slipwindowrun.h"
#include "estimateprint_fixture.h"
#include "platform/clock.h"
#include "platform/forms_focus.h"
#include "estimate/estimateactions.h"
#include "estimate/estimatescreen.h"
#include "testsupport/testsupport.h"

namespace estimatetest {

// Key presses carrying the text, as the keyboard (or an input method) sends them.
inline void keyText(QWidget* w, const QString& typed) {
  testsupport::enterText(w, testsupport::Entry::Keys, typed);
}

// Answers the slip list window, once it shows, with a click on the row of
// `number` (collecting the listed slip numbers into `listed`); closes the
// window when the list has no such row.
inline void pickInSlipList(const QString& number, QStringList* listed = nullptr) {
  QTimer::singleShot(0, [number, listed] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != QStringLiteral("窓") || !w->isVisible()) continue;
      auto* grid = w->findChild<QTableView*>(QStringLiteral("MSFlexGrid1"));
      const auto* m = grid->model();
      for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
          if (listed && m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("伝票番号"))
            *listed << m->index(r, c).data().toString();
      for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
          if (m->index(r, c).data().toString() == number && grid->columnWidth(c) > 0) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(r, c)).center());
            return;
          }
      w->close();
    }
  });
}

using platform::forms::members;

template <class TestBase>
class EstimateWindowTest : public TestBase,
                           protected slips::testing::SlipWindowRun<slips::EstimateScreen, slips::EstimateActions> {
 protected:
  EstimateWindowTest() {
    auto db = platform::Database::open(fixture.data + "/dolka5.mdb");
    for (const auto& [key, value] : slips::testing::setupSettings())
      if (db.scalar("SELECT COUNT(*) FROM ini WHERE ini_co = ?", {key}).toInt() == 0)
        addIni(db, key, value.toString());
  }

  // What the screen's actions use of the desktop: the print output always,
  // the rest as a test needs.
  virtual slips::EstimateDesktop desktop() {
    return {.showSlipList = {}, .chooseFile = {}, .output = &output, .openPrintCopies = {}};
  }

  // Starts the screen with its actions and shows it.
  void start() { startWith(desktop()); }

  QString text(const QString& name) { return testsupport::shownText(box(name), "<not a text>"); }
  // Types into a box over what it held and leaves it with Enter.
  void type(const QString& name, const QString& typed) { testsupport::typeOver(box(name), typed, Qt::Key_Return); }

  slips::testing::RecordingOutput output;
};

}  // namespace estimatetest
