/*
 * Checks the version box against a registry that SetUp fills as a 5.3 installation started on its
 * own. The checks cover the labels with and without RelEnd, a long install path, the refusals on a
 * wrong version or a second copy, and closing by key. The end-at-once hook counts program ends
 * instead of ending, and message boxes are recorded rather than shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include "common/frame_checks.h"
#include "common/frame_registry.h"
#include "platform/menuwindow.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/about_window.h"
#include "testsupport/menustandin.h"
#include "testsupport/testsupport.h"

using namespace shell;
using common::regSave;
using testsupport::msgBoxes;

namespace {

class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setApplicationTitle("ドルカリオ");
    common::setEndAtOnceHook([this] { ++ends; });
    regSave(common::RegKey::Ver, "5.3");
    regSave(common::RegKey::Rel, "12");
    regSave(common::RegKey::RelEnd, "5.3.12");
    regSave(common::RegKey::AppPath, "/opt/dolka53/");
    // Started on its own: the box has no started-from-menu check.
    regSave(common::RegKey::Start, "Start");
    regSave(common::RegKey::Deve, "False");
    regSave(common::RegKey::Rreturn, "about");
  }
  void TearDown() override { common::setEndAtOnceHook(nullptr); }

  QString label(AboutWindow& w, const char* name) { return w.form().control<QLabel>(name)->text(); }
  // The scroll bar's visibility and the key clicks below need the form shown and active, so this
  // waits for activation.
  void activate(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  }

  int ends = 0;
};

}  // namespace

TEST_F(AboutTest, ShowsVersionReleaseInstallPathAndEngine) {
  const struct {
    const char* relEnd;  // nullptr: absent
    QString fullRelease;
  } cases[] = {{"5.3.12", "FullRel 5.3.12"}, {nullptr, "FullRel "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fullRelease.toStdString());
    if (c.relEnd) regSave(common::RegKey::RelEnd, c.relEnd);
    else platform::deleteSetting("KTW", "Dolka53", "RelEnd");
    AboutWindow box;
    ASSERT_TRUE(box.load());
    EXPECT_EQ(box.form().windowTitle(), "ドルカリオのﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(label(box, "lblTitle"), "ドルカリオ５");
    EXPECT_EQ(label(box, "Label2"), "Ver 5.3");
    EXPECT_EQ(label(box, "Label3"), "Rel 12");
    EXPECT_EQ(label(box, "Label9"), c.fullRelease);
    EXPECT_EQ(box.installPathText(), "インストールパス　　/opt/dolka53/");
    EXPECT_EQ(label(box, "Label7"), "SQLite " + QString::fromLatin1(sqlite3_libversion()));
    EXPECT_TRUE(msgBoxes().calls().empty());
  }
}

// An installation deep in folders with long names: the lines of the box
// hold part of its path, and a scroll bar shows that more follows.
TEST_F(AboutTest, AnInstallPathLongerThanTheBoxCanBeScrolledTo) {
  QString path = "/home/事務所";
  for (int i = 0; i < 12; ++i) path += "/とても長いフォルダ名";
  // Spaces, an apostrophe and a double quote check that the path is shown exactly as stored.
  path += "/プロ グラム 'q\"d/bin";
  regSave(common::RegKey::AppPath, path);
  AboutWindow box;
  ASSERT_TRUE(box.load());
  activate(box.form());
  auto* text = box.form().findChild<QPlainTextEdit*>("Text1");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(box.installPathText(), "インストールパス　　" + path);
  QScrollBar* bar = text->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the path is longer than the box's lines";
  EXPECT_TRUE(bar->isVisible()) << "a scroll bar shows that more follows";
}

TEST_F(AboutTest, WrongVersionOrSecondCopyNeverOpens) {
  {
    regSave(common::RegKey::Ver, "5.2");
    AboutWindow box;
    EXPECT_FALSE(box.load());
    // A wrong version ends the program once, shows one critical box titled "about", and load
    // returns before any label is filled.
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(msgBoxes().calls().size(), 1u);
    EXPECT_EQ(msgBoxes().calls()[0].text, "5.3 使用中のバージョンでは、利用出来ません。");
    EXPECT_EQ(msgBoxes().calls()[0].title, "about");
    EXPECT_EQ(msgBoxes().calls()[0].icon, platform::mb::Critical);
    EXPECT_EQ(label(box, "Label2"), "") << "nothing was filled";
  }
  regSave(common::RegKey::Ver, "5.3");
  msgBoxes().reset();
  AboutWindow first;
  ASSERT_TRUE(first.load());
  AboutWindow second;
  EXPECT_FALSE(second.load());
  // The second copy ends the program, so the count reaches 2 while the first box stays loaded.
  EXPECT_EQ(ends, 2);
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "起動中");
  EXPECT_EQ(common::regGet(common::RegKey::Rreturn), "about") << "no unload step runs";
  EXPECT_FALSE(first.form().isUnloaded());
}

TEST_F(AboutTest, EnterOrEscClosesAndTheMenuShowsAgain) {
  testsupport::MenuStandIn menu;
  ASSERT_TRUE(menu.listening());

  const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};
  for (Qt::Key key : keys) {
    SCOPED_TRACE(key);
    regSave(common::RegKey::Rreturn, "about");
    const int before = menu.shown();
    AboutWindow box;
    ASSERT_TRUE(box.load());
    activate(box.form());
    // Only Return, Enter or Escape unload the box; unloading sets Rreturn to "Menu" and makes the
    // MenuStandIn show once more.
    EXPECT_FALSE(box.form().close()) << "the close box is refused";
    EXPECT_EQ(common::regGet(common::RegKey::Rreturn), "about");

    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_TRUE(box.form().isUnloaded());
    EXPECT_EQ(common::regGet(common::RegKey::Rreturn), "Menu");
    // The MenuStandIn's shown count is polled for up to 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.shown() == before + 1; }, 2000));
  }
  EXPECT_FALSE(menu.minimised());
  EXPECT_TRUE(msgBoxes().calls().empty());
  EXPECT_EQ(ends, 0);
}
