#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "care/backuprestorewindow.h"
#include "care/tests/care_fixture.h"
#include "common/frame_registry.h"
#include "common/tests/frame_fixture.h"
#include "platform/clock.h"
#include "platform/dbcompact.h"
#include "platform/shell.h"
#include "testsupport/heldwritelock.h"
#include "testsupport/testsupport.h"
#include "testsupport/screeninput.h"

using namespace care;
using namespace care_fixture;
using common::regGet;
using common::regSave;
using platform::forms::Form;
using testsupport::clickThroughTheScreen;
using testsupport::keyThroughTheScreen;
using testsupport::msgBoxes;
using testsupport::PaintCounter;

namespace {

class BackupRestoreWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install();
    // Started from the menu's tool menu: the handshake is idle and another
    // program's key is in Start; Rreturn shows whether the menu was asked back.
    regSave(common::RegKey::Start, "datamaint");
    regSave(common::RegKey::Deve, "False");
    regSave(common::RegKey::Rreturn, "backuprestore");
    regSave(common::RegKey::WebHelpUrl, "https://help.example.jp/dolka53/");
    regSave(common::RegKey::WebHelpKey, "112");
  }
  void TearDown() override {
    platform::setFixedScreenSize(QSize());
    platform::setFixedNow(QDateTime());
  }

  QAbstractButton* button(BackupRestoreWindow& w, const char* name) {
    return w.form().control<QAbstractButton>(name);
  }

  frametest::EndRecorder ends;
};

// Makes `w` the active window, as a click on it does.
void switchTo(QWidget& w) {
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Answers a file dialog with `path` and keeps the path it was offered.
BackupRestore::PathChooser answer(const QString& path, QString* offered = nullptr) {
  return [path, offered](const QString& initial) -> std::optional<QString> {
    if (offered) *offered = initial;
    if (path.isEmpty()) return std::nullopt;
    return path;
  };
}

}  // namespace

TEST_F(BackupRestoreWindowTest, CaptionsFontsAndFixedSize) {
  BackupRestoreWindow window;
  ASSERT_TRUE(window.load());
  window.show();
  Form& form = window.form();
  EXPECT_EQ(form.windowTitle(), "バックアップ処理");
  const struct {
    const char* name;
    QString text;
  } captions[] = {
      {"Label1", "新バックアップ処理"},
      {"Frame1", "バックアップ処理"},
      {"Command1", "通常バックアップ 処理"},
      {"Frame2", "復元処理"},
      {"Command2", "通常バックアップの復元"},
      {"HelpB", "ヘルプ F1"},
      {"EndB", "終了 ECS"},
  };
  for (const auto& c : captions) {
    SCOPED_TRACE(c.name);
    QWidget* w = form.control(c.name);
    ASSERT_NE(w, nullptr);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) EXPECT_EQ(b->text(), c.text);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) EXPECT_EQ(g->title(), c.text);
    else EXPECT_EQ(qobject_cast<QLabel*>(w)->text(), c.text);
    EXPECT_EQ(testsupport::drawnFamily(w->font()), "IPAPGothic");
    EXPECT_TRUE(QRect(QPoint(), w->parentWidget()->size()).contains(w->geometry())) << "inside its parent";
  }
  EXPECT_EQ(form.control("Command1")->parentWidget(), form.control("Frame1"));
  EXPECT_EQ(form.control("Command2")->parentWidget(), form.control("Frame2"));
  EXPECT_EQ(form.size(), QSize(376, 264));
  EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "not resizable";

  const QImage image = form.grab().toImage();
  EXPECT_FALSE(image.isNull());
  const QString grabs = qEnvironmentVariable("DOLKA_GRAB_DIR");
  if (!grabs.isEmpty()) image.save(grabs + "/backuprestore.png");
}

// Only the single-instance and version checks: started with another
// program's key in Start it runs; a wrong version or a second copy ends.
TEST_F(BackupRestoreWindowTest, StartChecksInstanceAndVersionOnly) {
  {
    BackupRestoreWindow first;
    ASSERT_TRUE(first.load());
    EXPECT_TRUE(msgBoxes().calls().empty());
    EXPECT_EQ(ends.ends(), 0);

    BackupRestoreWindow second;
    EXPECT_FALSE(second.load());
    EXPECT_EQ(ends.ends(), 1);
    ASSERT_EQ(msgBoxes().calls().size(), 1u);
    EXPECT_EQ(msgBoxes().calls()[0].title, "起動中");
    EXPECT_FALSE(first.form().isUnloaded());
  }
  msgBoxes().reset();
  regSave(common::RegKey::Ver, "5.2");
  BackupRestoreWindow wrong;
  EXPECT_FALSE(wrong.load());
  EXPECT_EQ(ends.ends(), 2);
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].text, "5.3 使用中のバージョンでは、利用出来ません。");
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "backuprestore");
}

// The close box and F12 keep the window; Esc and "終了 ECS" unload it, and
// the menu is not asked back.
TEST_F(BackupRestoreWindowTest, OnlyEscAndTheEndButtonClose) {
  const struct {
    const char* way;
    std::function<void(BackupRestoreWindow&)> act;
    bool unloaded;
  } cases[] = {
      {"close box", [](BackupRestoreWindow& w) { w.form().close(); }, false},
      {"F12", [](BackupRestoreWindow&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12); }, false},
      {"Esc", [](BackupRestoreWindow&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, true},
      {"end button", [this](BackupRestoreWindow& w) { button(w, "EndB")->click(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    BackupRestoreWindow window;
    ASSERT_TRUE(window.load());
    switchTo(window.form());
    button(window, "Command1")->setFocus();
    c.act(window);
    EXPECT_EQ(window.form().isUnloaded(), c.unloaded);
    EXPECT_EQ(window.form().isVisible(), !c.unloaded);
    EXPECT_EQ(regGet(common::RegKey::Rreturn), "backuprestore");
  }
  EXPECT_TRUE(msgBoxes().calls().empty());
}

// The help key and the help button open the program's page; F12 does
// nothing even when it is the help key.
TEST_F(BackupRestoreWindowTest, HelpKeyAndHelpButton) {
  const struct {
    const char* helpKey;
    Qt::Key pressed;  // Qt::Key_unknown: the help button
    bool opened;
  } cases[] = {
      {"112", Qt::Key_F1, true},
      {"113", Qt::Key_F1, false},
      {"112", Qt::Key_unknown, true},
      {"123", Qt::Key_F12, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.helpKey) + " " + std::to_string(c.pressed));
    regSave(common::RegKey::WebHelpKey, c.helpKey);
    BackupRestoreWindow window;
    ASSERT_TRUE(window.load());
    switchTo(window.form());
    platform::ShellRecorder shell;
    if (c.pressed == Qt::Key_unknown) button(window, "HelpB")->click();
    else QTest::keyClick(QApplication::focusWidget(), c.pressed);
    ASSERT_EQ(shell.opened().size(), c.opened ? 1 : 0);
    if (c.opened) {
      EXPECT_EQ(shell.opened().front().toString(), "https://help.example.jp/dolka53/backuprestore.html");
    }
    EXPECT_FALSE(window.form().isUnloaded());
  }
}

// Centred across the screen; each activation sets the top to a third of
// the room left after 500 twips, or 0 when less than 500 twips are left.
// The window's height includes its frame.
TEST_F(BackupRestoreWindowTest, PlacedAtEveryActivation) {
  const struct {
    int room;  // screen height less the window's height, pixels
    int top;   // pixels
  } cases[] = {
      {816, 261},  // (12240 − 500) / 3 = 3913 twips
      {34, 0},     // (510 − 500) / 3 = 3 twips
      {33, 0},     // 495 twips: less than 500
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    platform::setFixedScreenSize({1024, 768});
    BackupRestoreWindow window;
    ASSERT_TRUE(window.load());
    window.show();
    const QRect outer = window.form().frameGeometry();
    EXPECT_EQ(outer.x(), (1024 - outer.width()) / 2);
    platform::setFixedScreenSize({1024, outer.height() + c.room});

    QWidget other;
    for (int activation = 0; activation < 2; ++activation) {
      window.form().move(outer.x(), 40);
      switchTo(other);
      switchTo(window.form());
      EXPECT_EQ(window.form().pos(), QPoint(outer.x(), c.top)) << "activation " << activation;
    }
    EXPECT_EQ(window.form().size(), QSize(376, 264));
  }
}

TEST_F(BackupRestoreWindowTest, BackupButtonKeepsTheWindowOpen) {
  platform::setFixedNow(QDateTime(QDate(2025, 11, 6), QTime(9, 30, 5)));
  const QString archive = testsupport::testFolder() + "/ドルカ53_saved.bks";
  QString offered;
  BackupRestoreWindow window({answer(archive, &offered), {}});
  ASSERT_TRUE(window.load());
  switchTo(window.form());
  button(window, "Command1")->click();
  EXPECT_TRUE(offered.endsWith("/ドルカ53_20251106_093005.bks")) << offered.toStdString();
  EXPECT_TRUE(QFileInfo::exists(archive));
  EXPECT_EQ(msgBoxes().texts(), QStringList{backupCompleted(archive)});
  EXPECT_FALSE(window.form().isUnloaded());
}

namespace {

// The notice a wait for another program shows, when one is on the screen.
QWidget* shownWaitNotice() { return testsupport::shownWindow("WaitNotice"); }

}  // namespace

// Another program is in the middle of a write when the backup button is
// pressed. While the backup waits for it, the window keeps painting, a
// notice over it says what it waits for and the pointer is the hourglass;
// the clerk's clicks and keys meanwhile start no second backup and do not
// end the program. A write that ends during the wait gives the archive; one
// that outlasts the wait gives the box that says the database is in use by
// another program, and no archive. Either way the notice and the hourglass
// go.
TEST_F(BackupRestoreWindowTest, BackupWaitingForAnotherProgramsWrite) {
  platform::setSnapshotWait(1500);
  const struct {
    const char* name;
    bool writeEnds;
  } cases[] = {{"the write ends during the wait", true}, {"the write outlasts the wait", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    msgBoxes().reset();
    const QString out = testsupport::testFolder() + "/out-" + QString::number(c.writeEnds);
    QDir().mkpath(out);
    const QString archive = out + "/ドルカ53_waited.bks";
    int offered = 0;
    BackupRestoreWindow window({[&](const QString&) -> std::optional<QString> {
                                  ++offered;
                                  return archive;
                                },
                                {}});
    ASSERT_TRUE(window.load());
    switchTo(window.form());
    Form& form = window.form();
    button(window, "Command1")->setFocus();
    const QString database = dataFolder() + "/dolka5.mdb";
    testsupport::HeldWriteLock held(database, testsupport::HeldWriteLock::Blocks::ReadersToo);
    PaintCounter paints(form);
    QString notice;
    bool hourglass = false;
    int paintedWhileWaiting = -1;
    QTimer::singleShot(500, [&] {
      if (QWidget* shown = shownWaitNotice())
        if (auto* label = shown->findChild<QLabel*>()) notice = label->text();
      hourglass = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
      paints.count = 0;
      form.update();
      clickThroughTheScreen(button(window, "Command1"));
      keyThroughTheScreen(form, Qt::Key_Return);
      keyThroughTheScreen(form, Qt::Key_Escape);
      clickThroughTheScreen(button(window, "EndB"));
    });
    QTimer::singleShot(900, [&] {
      paintedWhileWaiting = paints.count;
      if (c.writeEnds) held.release();
    });
    button(window, "Command1")->click();

    EXPECT_EQ(notice, "他のプログラムがデータベースに書き込み中です。\n書き込みが終わるのを待っています。");
    EXPECT_TRUE(hourglass);
    EXPECT_GT(paintedWhileWaiting, 0);
    EXPECT_EQ(offered, 1);
    EXPECT_FALSE(form.isUnloaded());
    EXPECT_EQ(ends.ends(), 0);
    EXPECT_EQ(shownWaitNotice(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QFileInfo::exists(archive), c.writeEnds);
    if (c.writeEnds) {
      EXPECT_EQ(msgBoxes().texts(), QStringList{backupCompleted(archive)});
    } else {
      ASSERT_EQ(msgBoxes().calls().size(), 1u);
      EXPECT_EQ(msgBoxes().calls()[0].title, "Command1_Click ﾌﾟﾛｼｰｼﾞｬｰ");
      EXPECT_EQ(msgBoxes().calls()[0].text,
                "3260\rデータベースは他のプログラムで使用中です。\r"
                "すべてのプログラムを終了してから、もう一度バックアップしてください。 " +
                    QDir::toNativeSeparators(database));
      EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
  }
  platform::setSnapshotWait(-1);
}

// The clerk types a whole path with quotes into the save dialog's name box
// and presses Save. The archive is written under that name, whole, in the
// folder typed: never under what stands between the quotes in the folder the
// dialog shows, and never over an older archive the quotes name. The
// completion box names the file written.
TEST_F(BackupRestoreWindowTest, ANameWithQuotesTypedIntoTheSaveDialog) {
  // The desktop folder of a home inside the test's folder.
  struct Home {
    QByteArray before = qgetenv("HOME");
    Home() { qputenv("HOME", QFile::encodeName(testsupport::testFolder() + "/home")); }
    ~Home() { qputenv("HOME", before); }
  } home;
  const QString desktop = testsupport::testFolder() + "/home/Desktop";
  const QString elsewhere = testsupport::testFolder() + "/usb";
  ASSERT_TRUE(QDir().mkpath(desktop));
  const QString older = "ドルカ53_old.bks";
  const struct {
    const char* name;
    QString typed;  // in `elsewhere`
    bool refused;   // a name the restore would refuse is not written
  } cases[] = {
      {"one name in quotes", "ドルカ53控え\"写\".bks", false},
      {"two names in quotes", "\"ドルカ53_1.bks\" \"ドルカ53_2.bks\"", true},
      {"a name quoting an older archive", "ドルカ53_\"" + older + "\"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(elsewhere).removeRecursively();
    archive_fixture::writeFile(elsewhere + "/" + older, "an older archive");
    archive_fixture::writeFile(desktop + "/" + older, "an older archive");
    msgBoxes().reset();
    BackupRestoreWindow window;
    ASSERT_TRUE(window.load());
    switchTo(window.form());
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      testsupport::typeFileName(dialog, elsewhere + "/" + c.typed);
    });
    button(window, "Command1")->click();
    QStringList written = QDir(elsewhere).entryList(QDir::Files);
    written.sort();
    QStringList expected{older};
    if (!c.refused) expected << c.typed;
    expected.sort();
    EXPECT_EQ(written, expected);
    if (!c.refused) EXPECT_GT(QFileInfo(elsewhere + "/" + c.typed).size(), 0);
    EXPECT_EQ(QDir(desktop).entryList(QDir::Files), QStringList{older});
    for (const QString& place : {elsewhere, desktop})
      EXPECT_EQ(archive_fixture::readFile(place + "/" + older), "an older archive");
    EXPECT_EQ(msgBoxes().texts(), QStringList{c.refused ? QStringLiteral("ファイル名が「ドルカ53」で始まらないバックアップは"
                                                                         "復元できません。\r\n「ドルカ53」で始まる名前で保存して"
                                                                         "ください。")
                                                        : backupCompleted(elsewhere + "/" + c.typed)});
  }
}

// A restore that completes ends the program; a cancelled or refused one
// leaves the window for another try.
TEST_F(BackupRestoreWindowTest, RestoreButtonEndsOnlyAfterARestore) {
  const QString archive = testsupport::testFolder() + "/ドルカ53_saved.bks";
  {
    BackupRestoreWindow saver({answer(archive), {}});
    ASSERT_TRUE(saver.load());
    button(saver, "Command1")->click();
  }
  const struct {
    const char* name;
    QString chosen;  // empty: cancelled
    int answer;
    bool unloaded;
  } cases[] = {
      {"cancelled", "", platform::mb::Yes, false},
      {"answered No", archive, platform::mb::No, false},
      {"restored", archive, platform::mb::Yes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    msgBoxes().reset();
    msgBoxes().queueAnswers({c.answer});
    BackupRestoreWindow window({{}, answer(c.chosen)});
    ASSERT_TRUE(window.load());
    switchTo(window.form());
    button(window, "Command2")->click();
    EXPECT_EQ(window.form().isUnloaded(), c.unloaded);
    EXPECT_EQ(msgBoxes().texts().contains("復元が完了しました。　有効にするため終了します。"), c.unloaded);
    EXPECT_EQ(regGet(common::RegKey::Rreturn), "backuprestore");
  }
}

// The file dialogs propose an absolute path whether or not the proposed
// folder exists: a missing desktop folder must not turn the proposal into a
// path under the working folder.
TEST_F(BackupRestoreWindowTest, FileDialogsProposeAnAbsolutePath) {
  const QString existing = testsupport::testFolder() + "/desk";
  ASSERT_TRUE(QDir().mkpath(existing));
  const QString name = QStringLiteral("ドルカ53_20251106_093005.bks");
  const struct {
    const char* name;
    QString initial;
    QString expected;
  } cases[] = {
      {"folder exists", existing + "/" + name, existing + "/" + name},
      {"folder missing", testsupport::testFolder() + "/no desktop/" + name, QDir::homePath() + "/" + name},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto mode : {QFileDialog::AcceptSave, QFileDialog::AcceptOpen}) {
      QFileDialog dialog;
      dialog.setAcceptMode(mode);
      presetFileDialog(dialog, c.initial);
      dialog.show();
      QString chosen;
      QObject::connect(&dialog, &QFileDialog::fileSelected, [&](const QString& f) { chosen = f; });
      QMetaObject::invokeMethod(&dialog, "accept");  // the user takes the proposal
      EXPECT_EQ(chosen.toStdString(), c.expected.toStdString());
    }
  }
}

// The restore's open dialog takes a name typed with quotes whole: the
// quoted part naming another archive in the folder shown opens nothing, and
// the box says the name was not found, so no data is replaced by a file the
// clerk did not name.
TEST_F(BackupRestoreWindowTest, TheRestoreDialogOpensOnlyTheNameTyped) {
  const QString archive = testsupport::testFolder() + "/ドルカ53_old.bks";
  {
    BackupRestoreWindow saver({answer(archive), {}});
    ASSERT_TRUE(saver.load());
    button(saver, "Command1")->click();
  }
  const QString typed = testsupport::testFolder() + "/ドルカ53_\"ドルカ53_old.bks\"";
  msgBoxes().reset();
  msgBoxes().queueAnswers({platform::mb::Yes});
  BackupRestoreWindow window;
  ASSERT_TRUE(window.load());
  switchTo(window.form());
  bool stayedOpen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(testsupport::testFolder());
    stayedOpen = testsupport::typeFileName(dialog, typed).stayedOpen;
  });
  button(window, "Command2")->click();
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"入力された名前のファイルが見つかりません。\r\n" + typed});
  EXPECT_FALSE(window.form().isUnloaded());
}
