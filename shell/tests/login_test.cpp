/*
 * Tests the login window that start() leaves waiting when a password is stored. A wrong entry
 * shows one box, keeps the window open and selects the typed text. The correct entry unloads the
 * window, clears the field, writes mainmenu to Start and starts the menu. Esc, the cancel button
 * and the close box each end with Cancelled and emit finished once, leaving Start untouched.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/password.h"
#include "launcher_fixture.h"
#include "shell/launcher.h"
#include "shell/login_window.h"

using namespace shell;
using launchertest::LauncherFixture;

namespace {

const QString kWrongPassword = "ﾊﾟｽﾜｰﾄﾞが正しくありません。もう一度入力してください !";

class LoginWindowTest : public LauncherFixture {
 protected:
  // Stores a hash of Abc, built with common::hashPassword, so that start() stops at the login
  // (None) and the window is built over that launcher.
  void SetUp() override {
    LauncherFixture::SetUp();
    setIni("System_Password", common::hashPassword("Abc", 1000));
    ASSERT_EQ(launcher.start(), LauncherEnd::None);
    window = std::make_unique<LoginWindow>(launcher);
  }
  void TearDown() override {
    // The window is destroyed before the fixture's teardown, because it was built over the
    // fixture's launcher.
    window.reset();
    LauncherFixture::TearDown();
  }
  void activate() {
    window->show();
    QApplication::setActiveWindow(&window->form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window->form()));
  }
  QLineEdit* box(const char* name) { return window->form().control<QLineEdit>(name); }

  Launcher launcher{nullptr};
  std::unique_ptr<LoginWindow> window;
};

}  // namespace

TEST_F(LoginWindowTest, WrongPasswordKeepsTheWindowWithTheTextSelected) {
  activate();
  QLineEdit* password = box("txtPassword");
  EXPECT_EQ(box("txtUserName")->text(), "suzuki");
  EXPECT_EQ(QApplication::focusWidget(), password);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  // The password field has input methods disabled and echoes asterisks, so the typed text never
  // shows.
  EXPECT_FALSE(password->testAttribute(Qt::WA_InputMethodEnabled));

  QTest::keyClicks(password, "abc");
  EXPECT_EQ(password->displayText(), "***");
  QTest::keyClick(password, Qt::Key_Return);
  EXPECT_EQ(shown(), QStringList{kWrongPassword});
  EXPECT_EQ(window->ended(), LauncherEnd::None);
  EXPECT_FALSE(window->form().isUnloaded());
  EXPECT_TRUE(window->form().isVisible());
  EXPECT_EQ(QApplication::focusWidget(), password);
  // The whole wrong entry is left selected, so that the next typing replaces it; the Abc typed
  // next therefore reads back exactly as Abc.
  EXPECT_EQ(password->selectedText(), "abc") << "typing replaces the whole text";
  EXPECT_EQ(common::regGet(common::RegKey::Start), "Start");

  QTest::keyClicks(password, "Abc");
  EXPECT_EQ(password->text(), "Abc");
  QTest::keyClick(password, Qt::Key_Return);
  EXPECT_EQ(window->ended(), LauncherEnd::MenuStarted);
  EXPECT_TRUE(window->form().isUnloaded());
  // After success the field is emptied.
  EXPECT_TRUE(password->text().isEmpty()) << "the typed password is not kept";
  EXPECT_EQ(common::regGet(common::RegKey::Start), "mainmenu");
  EXPECT_TRUE(ran("mainmenu"));
  EXPECT_EQ(shown().size(), 1);
}

TEST_F(LoginWindowTest, CancelEscOrCloseBoxEndsWithoutTheMenu) {
  const struct {
    const char* what;
    std::function<void(LoginWindow&)> act;
  } cases[] = {
      {"Esc", [](LoginWindow& w) { QTest::keyClick(w.form().control("txtPassword"), Qt::Key_Escape); }},
      {"ｷｬﾝｾﾙ", [](LoginWindow& w) { w.form().control<QPushButton>("cmdCancel")->click(); }},
      {"close box", [](LoginWindow& w) { w.form().close(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds a new window, because the case before it unloaded its own.
    window = std::make_unique<LoginWindow>(launcher);
    activate();
    QTest::keyClicks(box("txtPassword"), "Abc");
    int finished = 0;
    // Counting finished proves that each way of leaving emits it exactly once.
    QObject::connect(window.get(), &LoginWindow::finished, [&] { ++finished; });
    c.act(*window);
    EXPECT_EQ(window->ended(), LauncherEnd::Cancelled);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(window->form().isUnloaded());
    EXPECT_EQ(common::regGet(common::RegKey::Start), "Start");
    EXPECT_TRUE(shown().isEmpty());
  }
  EXPECT_FALSE(ran("mainmenu", 200));
}
