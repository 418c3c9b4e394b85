#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/geometry.h"
#include "platform/clock.h"
#include "platform/dberror.h"
#include "platform/forms.h"
#include "platform/forms_fit.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "shell/mainmenu_form.h"
#include "shell_fixture.h"
#include "testsupport/screeninput.h"

using namespace shell;
using namespace shelltest;

namespace {

class MainMenuFormTest : public ::testing::Test {
 protected:
  void SetUp() override { installDefaults(); }

  std::unique_ptr<MainMenuForm> loadedMenu() {
    auto menu = std::make_unique<MainMenuForm>([this](const QString&) { ++compactions; });
    EXPECT_TRUE(menu->load());
    return menu;
  }
  static void activate(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    (void)QTest::qWaitForWindowActive(&w);
  }
  static QAction* action(MainMenuForm& menu, const QString& name) {
    return menu.menuBar()->findChild<QAction*>(name);
  }
  // For a look at the window: DOLKA_GRAB_DIR=/tmp/x ctest -R shell
  static void grab(QWidget& w, const QString& name) {
    const QString dir = qEnvironmentVariable("DOLKA_GRAB_DIR");
    if (!dir.isEmpty()) w.grab().save(dir + "/" + name + ".png");
  }

  EndRecorder ends;
  int compactions = 0;
};

// A key pressed where the keyboard focus is.
void press(QWidget& window, Qt::Key key) {
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus && window.isAncestorOf(focus) ? focus : &window, key);
}

QStringList menuTitles(QMenuBar* bar) {
  QStringList out;
  for (QAction* a : bar->actions()) out << a->text();
  return out;
}

}  // namespace

TEST_F(MainMenuFormTest, TheWindowAfterAFreshSetup) {
  auto menu = loadedMenu();
  platform::forms::Form& form = menu->form();
  EXPECT_EQ(form.windowTitle(), "ドルカ53");
  EXPECT_EQ(menuTitles(menu->menuBar()),
            (QStringList{"ファイル(&F)", "見積注文処理(&N)", "在庫処理(&Z)", "マスター処理(&M)",
                         "ヘルプ(&H)"}));
  EXPECT_EQ(menu->button("h0111")->text(), "見積書発行");
  EXPECT_TRUE(menu->button("h0111")->isEnabled());
  EXPECT_EQ(menu->button("h0111")->palette().color(QPalette::Button), QColor(228, 202, 173));
  EXPECT_FALSE(menu->button("h0112")->isEnabled());
  EXPECT_FALSE(menu->button("h0315")->isEnabled());
  EXPECT_EQ(form.control<QLabel>("Label4")->text(), "Ver 5.3");
  EXPECT_EQ(form.control<QLabel>("Label8")->text(), "250401");
  EXPECT_EQ(form.control<QLabel>("Label3")->text(), "ミナヅ");
  EXPECT_EQ(action(*menu, "m0211")->text(), "在庫車両一覧(&P)");
  EXPECT_EQ(action(*menu, "m_ver")->text(), "バージョン情報(&V)");
  EXPECT_FALSE(action(*menu, "m0216")) << "注文書発注 has no menu item";
  // The menu bar sits above the design client area; nothing hides under it.
  EXPECT_GE(form.control("Label1")->y(), menu->menuBar()->height());
  EXPECT_EQ(platform::getSetting("KTW", "Dolka53ReSizu", "mainmenuW"),
            QString::number(platform::forms::twips(form.width())));
  activate(form);
  grab(form, "mainmenu");
  EXPECT_EQ(ends.ends(), 0);
}

TEST_F(MainMenuFormTest, StartedWithoutTheLauncherItEnds) {
  regSave(common::RegKey::Start, "Start");
  MainMenuForm menu;
  EXPECT_FALSE(menu.load());
  EXPECT_EQ(ends.ends(), 1);
  EXPECT_EQ(messageTexts(), QStringList{"単独では実行できません"});
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "ドルカ53");
}

TEST_F(MainMenuFormTest, BusinessItemsStartEvenWhenTheirButtonIsDisabled) {
  platform::deleteSetting("KTW", "Dolka53", "menu1bc");
  fakeProgram("estimate");
  auto menu = loadedMenu();
  EXPECT_FALSE(menu->button("h0111")->isEnabled());
  action(*menu, "m0111")->trigger();
  EXPECT_TRUE(ran("estimate"));
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "estimate");
}

TEST_F(MainMenuFormTest, Keys) {
  platform::ShellRecorder shellRecorder;
  regSave(common::RegKey::WebHelpKey, "123");  // the help key on F12: F12 still does nothing
  {
    auto menu = loadedMenu();
    activate(menu->form());
    press(menu->form(), Qt::Key_F12);
    EXPECT_TRUE(shellRecorder.opened().isEmpty());
  }
  regSave(common::RegKey::WebHelpKey, "112");
  auto menu = loadedMenu();
  activate(menu->form());
  press(menu->form(), Qt::Key_F1);
  ASSERT_EQ(shellRecorder.opened().size(), 1);
  EXPECT_EQ(shellRecorder.opened()[0].toString(), "https://help.example.jp/dolka53/mainmenu.html");

  // The close box is refused; Esc is the end button.
  menu->form().close();
  EXPECT_TRUE(menu->form().isVisible());
  press(menu->form(), Qt::Key_Escape);
  EXPECT_TRUE(menu->form().isUnloaded());
  EXPECT_EQ(regGet(common::RegKey::PackSuu), "2");
  EXPECT_FALSE(platform::getSetting("KTW", "Dolka53ReSizu", "mainmenuT").isEmpty());
}

TEST_F(MainMenuFormTest, ATooNarrowScreenEndsTheMenuWhenItIsActivated) {
  auto menu = loadedMenu();
  const int width = menu->form().width();  // pixels; 15 twips each
  struct Case {
    int screenWidth;
    bool refused;
  } cases[] = {{width - 7, true}, {width - 6, false}};  // 105 and 90 twips narrower
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    testsupport::msgBoxes().reset();
    const int before = ends.ends();
    platform::setFixedScreenSize(QSize(c.screenWidth, 1000));
    menu->form().hide();
    activate(menu->form());
    EXPECT_EQ(ends.ends() > before, c.refused);
    EXPECT_EQ(messageTexts().contains("現在の画面解像度では使用できません。"), c.refused);
  }
}

// Two real processes: the menu here, and a screen that it starts, which
// ends and asks the menu to show itself again.
TEST_F(MainMenuFormTest, AScreenThatEndsBringsTheMenuBack) {
  const QString screen =
      QString::fromLocal8Bit(qgetenv("DOLKA_BUILD_DIR")) + "/testprograms/shell_testscreen";
  ASSERT_TRUE(QFile::copy(screen, programFolder() + "/estimate")) << screen.toStdString();
  auto menu = loadedMenu();
  activate(menu->form());

  menu->button("h0111")->click();
  EXPECT_TRUE(menu->form().isMinimized());
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "estimate");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->form().isMinimized(); }, 10000));
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "Menu");
  EXPECT_EQ(regGet(common::RegKey::Start), "estimate") << "the screen's return sets Rreturn only";
  EXPECT_TRUE(messageTexts().isEmpty());

  // The next press starts the screen again: no repair offer.
  menu->button("h0111")->click();
  EXPECT_TRUE(menu->form().isMinimized());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->form().isMinimized(); }, 10000));
  EXPECT_TRUE(messageTexts().isEmpty());
}

// A program button double-clicked: the first click starts the screen and
// minimises the menu; the second click, which the window system had already
// queued for the button, reaches a minimised menu and is no press: no repair
// offer (it would wait behind the screen), and the handshake names the screen.
// Restored by hand, the menu offers the repair as before.
TEST_F(MainMenuFormTest, ADoubleClickedButtonStartsItsProgramOnce) {
  fakeProgram("ledger_supplier");
  auto menu = loadedMenu();
  activate(menu->form());
  QPushButton* supplier = menu->button("h0321");
  ASSERT_EQ(supplier->text(), "仕入先台帳");
  QTest::mouseClick(supplier, Qt::LeftButton);
  ASSERT_TRUE(menu->form().isMinimized());
  supplier->click();  // the queued second click
  EXPECT_TRUE(ran("ledger_supplier"));
  EXPECT_TRUE(menu->form().isMinimized());
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join("|").toStdString();
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "ledger_supplier");

  menu->form().showNormal();
  supplier->click();
  ASSERT_EQ(messageTexts().size(), 1);
  EXPECT_TRUE(messageTexts()[0].startsWith("ledger_supplier  アプリケーションが稼働中です。"));
}

// A caption the user registered that is longer than its button shows whole,
// in a smaller font, at the design size and scaled up; a caption that fits
// keeps the button's font.
TEST_F(MainMenuFormTest, ALongRegisteredCaptionShowsWhole) {
  const QString caption = QStringLiteral("長い名前'の\"メニュー項目ABCDEFGHIJ");
  testsupport::setRegistry("spareA", caption);
  auto menu = loadedMenu();
  platform::forms::Form& form = menu->form();
  form.show();
  const QSize design = form.size();
  for (const double scale : {1.0, 1.4}) {
    SCOPED_TRACE(scale);
    form.resize(int(design.width() * scale), int(design.height() * scale));
    QApplication::processEvents();
    QPushButton* long_ = menu->button("h0112");
    ASSERT_EQ(long_->text(), caption);
    long_->repaint();
    EXPECT_LE(platform::forms::textWidth(caption, long_->font()), platform::forms::textRoom(long_));
    EXPECT_LT(long_->font().pointSizeF(), platform::forms::nominalFont(long_).pointSizeF());
    QPushButton* short_ = menu->button("h0111");
    short_->repaint();
    EXPECT_EQ(short_->font(), platform::forms::nominalFont(short_));
  }
}

TEST_F(MainMenuFormTest, ResizeScalesTheButtonsAndKeepsTheBarsAtTheEdges) {
  auto menu = loadedMenu();
  platform::forms::Form& form = menu->form();
  form.show();
  const QSize design = form.size();
  const QRect button = menu->button("h0111")->geometry();
  form.resize(design.width() * 6 / 5, design.height() * 6 / 5);
  QApplication::processEvents();
  EXPECT_NEAR(menu->button("h0111")->width(), button.width() * 1.2, 2);
  EXPECT_NEAR(menu->button("h0111")->height(), button.height() * 1.2, 2);
  EXPECT_EQ(menu->menuBar()->geometry().top(), 0);
  EXPECT_EQ(menu->menuBar()->width(), form.width());
  auto* status = form.control("StatusBar1");
  EXPECT_EQ(status->geometry().bottom(), form.height() - 1);
  EXPECT_EQ(status->width(), form.width());

  form.resize(design.width() * 2, design.height() / 2);  // held between 1 and 1.4 times
  QApplication::processEvents();
  EXPECT_EQ(form.width(), int(design.width() * 1.4));
  EXPECT_EQ(form.height(), design.height());
}

// Two real processes: the menu here, and the desktop's opener it starts. With
// no opener on the machine, "Web ヘルプ情報" says so and the menu stays;
// with one, the opener gets the address and the menu closes.
TEST_F(MainMenuFormTest, WebHelpWithoutABrowserSaysSoAndTheMenuStays) {
  regSave(common::RegKey::WebHelp, "https://help.example.jp/dolka53/");
  auto menu = loadedMenu();
  activate(menu->form());
  const QByteArray path = qgetenv("PATH");

  qputenv("PATH", "");
  action(*menu, "m_webhelp")->trigger();
  QApplication::processEvents();
  qputenv("PATH", path);
  ASSERT_EQ(messageTexts().size(), 1);
  EXPECT_TRUE(messageTexts()[0].contains("https://help.example.jp/dolka53/"));
  EXPECT_TRUE(menu->form().isVisible());
  EXPECT_FALSE(menu->form().isUnloaded());

  const QString folder = testsupport::testFolder() + "/opener";
  const QString seen = testsupport::testFolder() + "/opened.txt";
  ASSERT_NO_FATAL_FAILURE(testsupport::writeOpener(folder, testsupport::openerRecordingInto(seen)));
  qputenv("PATH", folder.toLocal8Bit());
  action(*menu, "m_webhelp")->trigger();
  qputenv("PATH", path);
  EXPECT_TRUE(menu->form().isUnloaded());
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(seen).size() > 0; }, 10000));
  QFile got(seen);
  ASSERT_TRUE(got.open(QIODevice::ReadOnly));
  EXPECT_EQ(got.readAll(), "https://help.example.jp/dolka53/");
  EXPECT_EQ(messageTexts().size(), 1);
}

namespace {

// The compaction's progress window "最適化処理", when it is on the screen.
QWidget* shownProgress() { return testsupport::shownWindow("msg"); }

}  // namespace

// The exit compacts a large database for some seconds. Meanwhile the menu
// window and the progress window keep painting, the progress window says
// what is being done and the pointer is the hourglass; the clerk's click on
// a program button, Esc and a close of the progress window start nothing,
// close nothing and end nothing. Once the compaction is done the menu closes
// as ever.
TEST_F(MainMenuFormTest, WhileTheExitCompactsTheWindowsPaintAndTakeNoInput) {
  using namespace std::chrono_literals;
  regSave(common::RegKey::PackSuu, "8");
  regSave(common::RegKey::Be_Ta, "True");
  fakeProgram("estimate");
  std::atomic<bool> released{false};
  std::thread::id compactedOn;
  MainMenuForm menu([&](const QString&) {
    compactedOn = std::this_thread::get_id();
    for (int waited = 0; !released && waited < 3000; waited += 10) std::this_thread::sleep_for(10ms);
  });
  ASSERT_TRUE(menu.load());
  activate(menu.form());
  testsupport::PaintCounter menuPaints(menu.form());
  std::unique_ptr<testsupport::PaintCounter> progressPaints;
  QString says;
  bool modal = false, hourglass = false, stillShown = false;
  int menuPainted = -1, progressPainted = -1;
  QTimer look, release;
  look.setSingleShot(true);
  look.callOnTimeout([&] {
    if (QWidget* progress = shownProgress()) {
      if (auto* label = progress->findChild<QLabel*>("Label1")) says = label->text();
      modal = QApplication::activeModalWidget() == progress;
      progressPaints = std::make_unique<testsupport::PaintCounter>(*progress);
      progress->update();
      progress->close();
    }
    hourglass = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    menuPaints.count = 0;
    menu.form().update();
    testsupport::clickThroughTheScreen(menu.button("h0111"));
    testsupport::keyThroughTheScreen(menu.form(), Qt::Key_Escape);
  });
  release.setSingleShot(true);
  release.callOnTimeout([&] {
    menuPainted = menuPaints.count;
    progressPainted = progressPaints ? progressPaints->count : -1;
    stillShown = shownProgress() != nullptr;
    released = true;
  });
  look.start(300);
  release.start(700);
  menu.exitMenu();
  look.stop();
  release.stop();

  EXPECT_NE(compactedOn, std::this_thread::get_id()) << "the compaction works beside the windows";
  EXPECT_EQ(says, "データ　最適化中");
  EXPECT_TRUE(modal);
  EXPECT_TRUE(hourglass);
  EXPECT_GT(menuPainted, 0);
  EXPECT_GT(progressPainted, 0);
  EXPECT_TRUE(stillShown) << "the progress window stays until the compaction is done";
  EXPECT_FALSE(ran("estimate", 300));
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "Menu");
  EXPECT_TRUE(menu.form().isUnloaded());
  EXPECT_EQ(shownProgress(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(ends.ends(), 0);
  EXPECT_TRUE(messageTexts().isEmpty());
  EXPECT_EQ(regGet(common::RegKey::PackSuu), "1");
}

// A compaction that fails beside the windows is reported as one that fails
// in the exit itself, and the exit goes on.
TEST_F(MainMenuFormTest, ACompactionThatFailsBesideTheWindowsIsReported) {
  regSave(common::RegKey::PackSuu, "8");
  regSave(common::RegKey::Be_Ta, "True");
  MainMenuForm menu([](const QString&) {
    throw platform::DbError(platform::dberr::FileInUse, "データベースファイルは既に使用されています。");
  });
  ASSERT_TRUE(menu.load());
  activate(menu.form());
  menu.exitMenu();
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "最適化中 ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(messageTexts()[0], "3045\rデータベースファイルは既に使用されています。");
  EXPECT_TRUE(menu.form().isUnloaded());
  EXPECT_EQ(shownProgress(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(regGet(common::RegKey::PackSuu), "1");
}
