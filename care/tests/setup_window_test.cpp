/*
 * Tests for SetupWindow built on the SetupTest fixture. Each test makes a window from the
 * fixture's context, shows it, then reads its form's controls by object name or clicks its buttons
 * while a QSignalSpy counts the finished signal. The first test runs twice, once with the "Ver"
 * registry value empty and once set, and checks that the state label and the visibility of the
 * delete control follow that value. The other tests check that closing the form is refused and
 * that each button ends the window with exactly one finished signal.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include "care/setupsequence.h"
#include "care/setupwindow.h"
#include "care/tests/setup_fixture.h"
#include "platform/msgbox.h"

using namespace care;
using namespace setup_fixture;

namespace {

class SetupWindowTest : public SetupTest {
 protected:
  // Reads a field's text whatever its widget kind, so tests need not know which fields are labels
  // and which are line edits; a QLabel with that name is tried first.
  QString text(SetupWindow& w, const char* name) {
    if (auto* label = w.form().control<QLabel>(name)) return label->text();
    return w.form().control<QLineEdit>(name)->text();
  }
};

}  // namespace

TEST_F(SetupWindowTest, ShowsTheMachineTheDataFolderAndTheState) {
  context.machine.computerName = "OFFICE-PC";
  context.machine.userName = "yamada";
  for (const bool installed : {false, true}) {
    setReg("Ver", installed ? "5.3" : "");
    SetupWindow window(context);
    window.show();
    EXPECT_EQ(window.form().windowTitle(), "セットアップ処理");
    EXPECT_EQ(text(window, "Label12"), "OFFICE-PC");
    EXPECT_EQ(text(window, "Label1"), "yamada");
    EXPECT_EQ(text(window, "Text1"), data());
    EXPECT_FALSE(window.form().control("Text1")->isEnabled());
    EXPECT_EQ(text(window, "Label3"), installed ? "登 録 済" : "未 登 録");
    EXPECT_EQ(window.form().control("削除")->isVisible(), installed);
    EXPECT_EQ(window.form().control<QAbstractButton>("NewB")->text(), "登　録");
    EXPECT_EQ(window.form().size(), QSize(573, 161));

    // The grab is written to disk only when DOLKA_GRAB_DIR is set, under a file name chosen by the
    // registered state; otherwise the test only checks that the form could be drawn.
    const QImage image = window.form().grab().toImage();
    EXPECT_FALSE(image.isNull());
    const QString grabs = qEnvironmentVariable("DOLKA_GRAB_DIR");
    if (!grabs.isEmpty()) image.save(grabs + (installed ? "/setup_installed.png" : "/setup_new.png"));
  }
}

TEST_F(SetupWindowTest, CloseBoxIsRefusedAndTheButtonsEndTheProgram) {
  SetupWindow window(context);
  QSignalSpy finished(&window, &SetupWindow::finished);
  window.show();
  // Closing the form must be ignored: it stays visible and finished is not emitted.
  window.form().close();
  EXPECT_TRUE(window.form().isVisible());
  EXPECT_EQ(finished.count(), 0);

  window.form().control<QAbstractButton>("EndB")->click();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(window.form().isVisible());
}

TEST_F(SetupWindowTest, RegisterButtonRunsTheSequenceThenEnds) {
  SetupWindow window(context);
  QSignalSpy finished(&window, &SetupWindow::finished);
  window.show();
  // One Yes answer is queued for the message box the click may raise, so the registration runs
  // through without anyone present.
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  window.form().control<QAbstractButton>("NewB")->click();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(reg("Ver"), "5.3");
  EXPECT_TRUE(QFileInfo::exists(data() + "/dolka5.mdb"));
  EXPECT_EQ(reg("SetUp"), "");  // the window run leaves SetUp alone
}
