#pragma once
// A main database with setup's title colour and the registry of a screen the
// menu has just started, for the ledger screens' tests; helpers that drive a
// window as a user does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/geometry.h"
#include "common/tests/frame_fixture.h"
#include "schema/fixtures.h"
#include "testsupport/forlook.h"
#include "testsupport/heldwritelock.h"
#include "testsupport/testsupport.h"

namespace ledgertest {

using schema::DatabaseKind;
using schema::fixtures::Values;

// Key presses carrying the text, as the keyboard or an input method sends them.
inline void typeText(QWidget* w, const QString& typed) { testsupport::enterText(w, testsupport::Entry::Keys, typed); }

// The focus moved to `w` as a click there moves it.
inline void focusTo(QWidget* w) {
  w->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
}

class LedgerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::resetDbModule();
    data = testsupport::testFolder() + "/データ 'フォルダ'";
    db = frametest::makeMainDatabaseAt(data + "/dolka5.mdb");
    add("ini", {{"ini_co", "Master_Color"}, {"ini_na", "13027837"}});
  }
  void TearDown() override {
    common::resetDbModule();
    db.close();
  }

  void add(const QString& table, const Values& values) { schema::fixtures::addRow(db, table, values); }
  QVariant scalar(const QString& sql, const QVariantList& params = {}) { return db.scalar(sql, params); }
  QStringList boxes() const { return testsupport::msgBoxes().texts(); }

  QString data;
  platform::Database db;
};

// Setup's title colour for the master ledgers.
inline const QColor kMasterColour(253, 201, 198);

// A ledger screen the menu has just started, and its boxes as a user reaches them.
template <class Screen>
class ScreenTest : public LedgerTest {
 protected:
  void TearDown() override {
    screen.reset();
    LedgerTest::TearDown();
  }

  template <class... Args>
  Screen& start(const QString& program, Args&&... args) {
    EXPECT_TRUE(made(program, std::forward<Args>(args)...));
    frametest::activate(screen->form());
    return *screen;
  }
  // The end button clicked before the window was first activated: the late
  // activation runs nothing after the end sequence (no box, no database error).
  template <class... Args>
  void expectEndBeforeTheFirstActivationRunsNothing(const QString& program, Args&&... args) {
    ASSERT_TRUE(made(program, std::forward<Args>(args)...));
    screen->form().show();
    testsupport::msgBoxes().reset();
    screen->form().template control<QAbstractButton>("終了")->click();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&screen->form(), &activate);
    EXPECT_TRUE(boxes().isEmpty());
  }
  // The window made smaller than its design size `design` keeps that size;
  // made larger it stops at 1.4 times. The width ratio it ends at.
  double resizedBeyondTheBounds(const QSize& design) {
    screen->form().resize(design / 2);
    QApplication::processEvents();
    EXPECT_EQ(screen->form().size(), design);
    screen->form().resize(design * 2);
    QApplication::processEvents();
    EXPECT_EQ(screen->form().size(), QSize(int(design.width() * 1.4), int(design.height() * 1.4)));
    return screen->frame().geometry()->widthRatio();
  }
  QLineEdit* box(const QString& name) { return screen->form().template control<QLineEdit>(name); }
  QWidget* control(const QString& name) { return screen->form().control(name); }
  void pressKey(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
  // `code` typed over the code box, which is then left for `next` while
  // another program holds the file so that not even a read gets through; the
  // boxes the clerk is told from then on are the recorder's texts.
  void leaveCodeWhileTheFileIsHeld(const QString& code, QWidget* next) {
    testsupport::HeldWriteLock holding(data + "/dolka5.mdb", testsupport::HeldWriteLock::Blocks::ReadersToo);
    QLineEdit* codeBox = box("Text1");
    focusTo(codeBox);
    codeBox->selectAll();
    typeText(codeBox, code);
    testsupport::msgBoxes().reset();
    focusTo(next);
  }
  // The one box the held file gave: the database in use.
  void expectTheOneBoxOfTheHeldFile() {
    EXPECT_EQ(boxes().size(), 1) << boxes().join("|").toStdString();
    ASSERT_FALSE(boxes().isEmpty());
    EXPECT_TRUE(boxes()[0].startsWith("3260\r")) << boxes()[0].toStdString();
  }

  std::unique_ptr<Screen> screen;

 private:
  // The screen made as the menu starts it; whether its start went on.
  template <class... Args>
  bool made(const QString& program, Args&&... args) {
    frametest::startedByMenu(program);
    screen = std::make_unique<Screen>(std::forward<Args>(args)...);
    return screen->start();
  }
};

// A text the input method commits at once (a clerk's "０１" and Enter).
inline void commitText(QWidget* w, const QString& committed) {
  testsupport::enterText(w, testsupport::Entry::Commit, committed);
}

inline void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

// A real click near the left end of the box, as a mouse gives it.
inline void clickInto(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, w->height() / 2));
  QApplication::processEvents();
}

inline QColor background(QWidget* w) { return testsupport::shownBackColour(w); }

// The window as it looks, for a person to check (written beside the build).
inline void grab(QWidget& window, const QString& name) { testsupport::grabForALook(window, "ledgers-grabs", name); }

}  // namespace ledgertest
