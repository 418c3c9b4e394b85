/*
 * Tests Frame, which runs a screen's start checks, opens its databases, handles the help and end
 * keys, and unloads the form; it also tests startChecks and formPrint on their own. The FrameTest
 * fixture builds the sample form, seeds the registry as if the menu had started "estimate", and
 * counts program ends through EndRecorder instead of ending. Message boxes are captured by
 * testsupport::msgBoxes and compared by text, title and icon, and URL openings are captured by
 * ShellRecorder. A frame is started with start(), then finishLoad(). The end button or Esc unloads
 * it, which writes Rreturn and the window's geometry.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "common/frame.h"
#include "common/geometry.h"
#include "frame_fixture.h"
#include "platform/menuwindow.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/tests/report_printsystem.h"
#include "testsupport/menustandin.h"
#include "testsupport/testsupport.h"

using namespace common;
using namespace frametest;
using platform::mb::Critical;
using platform::mb::Information;

namespace {

class FrameTest : public ::testing::Test {
 protected:
  // The application title set here is the title that the standalone message must carry in
  // StartChecksInTheirVariants.
  void SetUp() override {
    platform::setApplicationTitle("ドルカリオ");
    startedByMenu("estimate");
  }
  // The variant is moved into the Frame. The end and help buttons are wired here, so every frame
  // from this helper answers EndB and ヘルプ. The default key matches the one startedByMenu wrote.
  std::unique_ptr<Frame> frameFor(FrameVariant variant, const QString& key = "estimate") {
    auto frame = std::make_unique<Frame>(form, key, std::move(variant));
    frame->setEndButton(form.control<QPushButton>("EndB"));
    frame->setHelpButton(form.control<QPushButton>("ヘルプ"));
    return frame;
  }
  // Texts of the message boxes recorded since the last reset, in the order they were shown.
  QStringList shown() const { return testsupport::msgBoxes().texts(); }
  // A menu screen whose start is refused by a check: the program ends once
  // and no database is opened. The frame, for what a test looks at after.
  std::unique_ptr<Frame> refusedStart() {
    FrameVariant v = menuScreenVariant();
    // The assignment yields true, so the open would succeed; the flag only records whether it was
    // reached.
    v.openDatabases = [this] { return opened = true; };
    auto frame = frameFor(v);
    EXPECT_FALSE(frame->start());
    EXPECT_EQ(ends.ends(), 1);
    EXPECT_FALSE(opened) << "nothing after a failed check";
    return frame;
  }

  // Declared first so it is built before the frames that refer to it.
  Form form{screenSpec()};
  // Installs the end hook in its constructor and removes it in its destructor, so in every test of
  // this fixture an end only raises the count.
  EndRecorder ends;
  bool opened = false;  // the databases were opened
};

const QString kStandalone = "単独では実行できません";
const QString kWrongVersion = "5.3 使用中のバージョンでは、利用出来ません。";

}  // namespace

// The start key is compared on its last four characters, so "xmate" passes as "estimate" does.
// Only a Deve of exactly "False" applies the standalone check, so "", "false" and "True" go on.
// The version must equal "5.3" exactly, so "5.30", "5.3 " and "" fail. InstanceAndVersion skips
// the standalone check, AllButVersion skips the version, and None skips everything.
TEST_F(FrameTest, StartChecksInTheirVariants) {
  const struct {
    StartChecks checks;
    const char *start, *deve, *ver;
    QString message;  // empty: the start goes on
  } cases[] = {
      {StartChecks::All, "estimate", "False", "5.3", {}},
      {StartChecks::All, "Start", "False", "5.3", kStandalone},
      {StartChecks::All, "Start", "True", "5.3", {}},
      {StartChecks::All, "Start", "", "5.3", {}},        // only "False" checks
      {StartChecks::All, "Start", "false", "5.3", {}},
      {StartChecks::All, "xmate", "False", "5.3", {}},   // the last four characters count
      {StartChecks::All, "estimate", "False", "5.30", kWrongVersion},
      {StartChecks::All, "estimate", "False", "5.3 ", kWrongVersion},
      {StartChecks::All, "estimate", "False", "", kWrongVersion},
      {StartChecks::InstanceAndVersion, "Start", "False", "5.3", {}},
      {StartChecks::InstanceAndVersion, "Start", "False", "5.2", kWrongVersion},
      {StartChecks::AllButVersion, "estimate", "False", "5.2", {}},
      {StartChecks::AllButVersion, "Start", "False", "5.3", kStandalone},
      {StartChecks::None, "Start", "False", "5.2", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + "/" + c.deve + "/" + c.ver);
    // Reset per row so shown() holds only this row's message.
    testsupport::msgBoxes().reset();
    regSave(common::RegKey::Start, c.start);
    regSave(common::RegKey::Deve, c.deve);
    regSave(common::RegKey::Ver, c.ver);
    // Each row gets its own unheld lock, so the instance check sees no earlier row's hold.
    platform::InstanceLock lock;
    const bool passed = startChecks(c.checks, "estimate", lock);
    EXPECT_EQ(passed, c.message.isEmpty());
    EXPECT_EQ(shown(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    // The version message is titled with the program key and has a Critical icon; the standalone
    // message takes the application title and icon 0.
    if (c.message == kWrongVersion) {
      EXPECT_EQ(testsupport::msgBoxes().calls().back().title, "estimate");
      EXPECT_EQ(testsupport::msgBoxes().calls().back().icon, Critical);
    } else if (!c.message.isEmpty()) {
      EXPECT_EQ(testsupport::msgBoxes().calls().back().title, "ドルカリオ");
      EXPECT_EQ(testsupport::msgBoxes().calls().back().icon, 0);
    }
  }
}

// The test holds the lock first, so the frame's instance check fails. It shows exactly one
// Information box titled 起動中, ends once through the hook, and leaves the first lock held. Rreturn
// keeps "estimate" because ending here skips the unload steps.
TEST_F(FrameTest, SecondInstanceEndsAtOnceAndLeavesTheFirst) {
  platform::InstanceLock first;
  ASSERT_TRUE(first.acquire("estimate"));
  const auto frame = refusedStart();
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  const auto& box = testsupport::msgBoxes().calls().front();
  EXPECT_EQ(box.text, "　  　既に起動されています。\r\n\r\n詳細は、タスクバーを確認してください。");
  EXPECT_EQ(box.title, "起動中");
  EXPECT_EQ(box.icon, Information);
  EXPECT_TRUE(first.held());
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "estimate") << "no unload step runs";
}

// A failed open ends through the hook without unloading the form. Rreturn is therefore still the
// value startedByMenu wrote.
TEST_F(FrameTest, FailedDatabaseOpenEndsAtOnce) {
  FrameVariant v = menuScreenVariant();
  v.openDatabases = [] { return false; };
  auto frame = frameFor(v);
  EXPECT_FALSE(frame->start());
  EXPECT_EQ(ends.ends(), 1);
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "estimate");
  EXPECT_FALSE(form.isUnloaded());
}

// MenuStandIn listens in place of the menu. The close box is refused, leaving the form loaded and
// Rreturn unchanged. Esc in the text box unloads the form, sets Rreturn to "Menu" and stores the
// geometry in twips, at 15 per pixel: 720×15 = 10800, 440×15 = 6600, and the top is y×15. The menu
// must be shown once, not minimised, within two seconds. No message box appears and the end hook
// does not run.
TEST_F(FrameTest, CloseBoxRefusedEscEndsAndReturnsToTheMenu) {
  testsupport::MenuStandIn menu;
  ASSERT_TRUE(menu.listening());

  auto frame = frameFor(menuScreenVariant());
  ASSERT_TRUE(frame->start());
  frame->finishLoad();
  activate(form);
  form.resize(720, 440);  // 1.2 × 1.1
  QApplication::processEvents();

  EXPECT_FALSE(form.close());
  EXPECT_FALSE(form.isUnloaded());
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "estimate");

  QTest::keyClick(form.control("Text3(0)"), Qt::Key_Escape);
  EXPECT_TRUE(form.isUnloaded());
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "Menu");
  const QString s = Geometry::section();
  EXPECT_EQ(platform::getSetting("KTW", s, "estimateW"), "10800");
  EXPECT_EQ(platform::getSetting("KTW", s, "estimateH"), "6600");
  EXPECT_EQ(platform::getSetting("KTW", s, "estimateT"), QString::number(form.y() * 15));
  EXPECT_TRUE(QTest::qWaitFor([&] { return menu.shown() == 1; }, 2000));
  EXPECT_FALSE(menu.minimised());
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_EQ(ends.ends(), 0);
}

// With nothing listening for the menu, the end button still unloads the form and sets Rreturn to
// "Menu" without any message.
TEST_F(FrameTest, EndingWithoutAMenuStillHandsBack) {
  auto frame = frameFor(menuScreenVariant());
  ASSERT_TRUE(frame->start());
  frame->finishLoad();
  form.control<QPushButton>("EndB")->click();
  EXPECT_TRUE(form.isUnloaded());
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "Menu");
  EXPECT_TRUE(shown().isEmpty());
}

// Settings are made read-only only for the click and restored at once, so later tests can write
// again. The unload still completes, Rreturn keeps "estimate", and the last message names both the
// failed write and the key Rreturn.
TEST_F(FrameTest, AHandBackTheSettingsCannotTakeIsTold) {
  auto frame = frameFor(menuScreenVariant());
  ASSERT_TRUE(frame->start());
  frame->finishLoad();
  platform::setSettingsReadOnly(true);
  form.control<QPushButton>("EndB")->click();
  platform::setSettingsReadOnly(false);
  EXPECT_TRUE(form.isUnloaded());
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "estimate");
  ASSERT_FALSE(shown().isEmpty());
  EXPECT_TRUE(shown().last().contains("レジストリーに書き込めません。")) << shown().join("|").toStdString();
  EXPECT_TRUE(shown().last().contains("Rreturn")) << shown().join("|").toStdString();
}

// In every variant beforeEnd runs before closeDatabases, and closeDatabases still sees Rreturn as
// "estimate", so Rreturn is written after the databases close. The menu screen then writes "Menu".
// When menuOnUnload returns false (a hand-over), or for the tool variant, Rreturn stays
// "estimate".
TEST_F(FrameTest, UnloadStepsByVariant) {
  const struct {
    const char* name;
    FrameVariant variant;
    bool handedOver;
    QString rreturn;
  } cases[] = {
      {"screen", menuScreenVariant(), false, "Menu"},
      {"hand-over", menuScreenVariant(), true, "estimate"},
      {"tool", toolVariant(), false, "estimate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Re-seeded per row because the previous row's unload may have set Rreturn to "Menu".
    startedByMenu("estimate");
    Form f(screenSpec());
    QStringList steps;
    FrameVariant v = c.variant;
    v.closeDatabases = [&] { steps << "close:" + regGet(common::RegKey::Rreturn); };
    v.beforeEnd = [&] { steps << "before end"; };
    // Returns false for the hand-over row, which must keep Rreturn as it was.
    v.menuOnUnload = [&] { return !c.handedOver; };
    Frame frame(f, "estimate", v);
    frame.setEndButton(f.control<QPushButton>("EndB"));
    ASSERT_TRUE(frame.start());
    frame.finishLoad();
    f.control<QPushButton>("EndB")->click();
    EXPECT_TRUE(f.isUnloaded());
    EXPECT_EQ(steps, (QStringList{"before end", "close:estimate"})) << "databases close first";
    EXPECT_EQ(regGet(common::RegKey::Rreturn), c.rreturn);
  }
}

// A tool frame keyed "about" with ヘルプ wired as its close button, and no finishLoad. The click
// unloads the form without writing Rreturn or storing an "aboutW" width.
TEST_F(FrameTest, UnloadMeUnloadsOnly) {
  auto frame = frameFor(toolVariant(), "about");
  frame->setCloseButton(form.control<QPushButton>("ヘルプ"));
  ASSERT_TRUE(frame->start());
  form.control<QPushButton>("ヘルプ")->click();
  EXPECT_TRUE(form.isUnloaded());
  EXPECT_EQ(regGet(common::RegKey::Rreturn), "estimate");
  EXPECT_TRUE(platform::getSetting("KTW", Geometry::section(), "aboutW").isEmpty());
}

const QString kNoAddress = "このページのアドレスが設定されていません。";
// The page the frame tried to open is appended after this text.
const QString kNotOpened = "ページを開けませんでした。\nWeb ブラウザーが使えるか確認してください。\n";

// WebHelpKey holds the code of the function key that opens help: 112 answers F1 and 113 answers
// F2. The page opened is WebHelpUrl followed by the program key and ".html". With key 114 the
// screen's own handler takes F3 first, so nothing opens. A file URL is not opened and is reported
// with the full page. An empty or blank URL gives kNoAddress. An empty, non-numeric or "300" key
// leaves F1 silent.
TEST_F(FrameTest, HelpKeyOpensTheProgramsPageOrSaysWhyNot) {
  const struct {
    const char *key, *url;
    Qt::Key pressed;
    QString opened;   // empty: nothing
    QString message;  // empty: none
  } cases[] = {
      {"113", "https://help.example.jp/dolka53/", Qt::Key_F2,
       "https://help.example.jp/dolka53/estimate.html", {}},
      {"113", "https://help.example.jp/dolka53/", Qt::Key_F1, {}, {}},
      {"112", "http://help.example.jp/", Qt::Key_F1, "http://help.example.jp/estimate.html", {}},
      {"114", "https://help.example.jp/", Qt::Key_F3, {}, {}},  // the screen's own key wins
      {"112", "file:///usr/share/doc/", Qt::Key_F1, {}, kNotOpened + "file:///usr/share/doc/estimate.html"},
      {"112", "", Qt::Key_F1, {}, kNoAddress},
      {"112", "  ", Qt::Key_F1, {}, kNoAddress},
      {"", "https://help.example.jp/", Qt::Key_F1, {}, {}},
      {"abc", "https://help.example.jp/", Qt::Key_F1, {}, {}},
      {"300", "https://help.example.jp/", Qt::Key_F1, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.url);
    regSave(common::RegKey::WebHelpKey, c.key);
    regSave(common::RegKey::WebHelpUrl, c.url);
    Form f(screenSpec());
    Frame frame(f, "estimate", menuScreenVariant());
    int ownKeys = 0;
    // Claims only code 114 and counts it; the increment makes the result true after the equality
    // has held.
    frame.setOwnKeys([&](int code) { return code == 114 && ++ownKeys; });
    ASSERT_TRUE(frame.start());
    activate(f);
    // Made after start() and followed by a reset, so only the key press's opening and messages are
    // counted.
    platform::ShellRecorder shell;
    testsupport::msgBoxes().reset();
    QWidget* box = f.control("Text3(0)");
    box->setFocus();
    QTest::keyClick(box, c.pressed);
    EXPECT_EQ(shell.opened().size(), c.opened.isEmpty() ? 0 : 1);
    if (!c.opened.isEmpty() && !shell.opened().isEmpty()) {
      EXPECT_EQ(shell.opened().front().toString(), c.opened);
    }
    EXPECT_EQ(shown(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
  }
}

// No key press is involved: the button opens the page for WebHelpKey "112", seeded by
// startedByMenu.
TEST_F(FrameTest, HelpButtonOpensThePage) {
  auto frame = frameFor(menuScreenVariant());
  ASSERT_TRUE(frame->start());
  platform::ShellRecorder shell;
  form.control<QPushButton>("ヘルプ")->click();
  ASSERT_EQ(shell.opened().size(), 1);
  EXPECT_EQ(shell.opened().front().toString(), "https://help.example.jp/dolka53/estimate.html");
}

// A machine with no web opener at all: the key still answers, in a message.
TEST_F(FrameTest, HelpKeyWithoutAWebOpenerSaysSo) {
  auto frame = frameFor(menuScreenVariant());
  ASSERT_TRUE(frame->start());
  activate(form);
  // PATH is emptied so no URL opener can be found, and it is put back right after the key press,
  // before the checks run.
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", "");
  testsupport::msgBoxes().reset();
  QTest::keyClick(form.control("Text3(0)"), Qt::Key_F1);
  qputenv("PATH", path);
  EXPECT_EQ(shown(), QStringList{kNotOpened + "https://help.example.jp/dolka53/estimate.html"});
}

// Printing into an existing folder must produce a PDF larger than 1000 bytes with no message.
// Printing into a missing folder gives one box titled 印刷 ﾌﾟﾛｼｰｼﾞｬｰ whose text begins with "482\r".
TEST_F(FrameTest, FormPrintRendersOrReportsTheFailure) {
  form.show();
  const QString pdf = testsupport::testFolder() + "/form.pdf";
  printToPdf(form, pdf);
  EXPECT_GT(QFile(pdf).size(), 1000);
  EXPECT_TRUE(shown().isEmpty());

  printToPdf(form, testsupport::testFolder() + "/missing/form.pdf");
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls().front().title, "印刷 ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_TRUE(shown().front().startsWith("482\r"));
}

// The window went to a stopped queue without a word, where it waited unseen
// while the clerk looked for it at the printer; a queue gone since is told
// the same way. Neither is sent anything.
TEST_F(FrameTest, FormPrintSendsNothingToAStoppedOrMissingPrinter) {
  // Each row's PrinterState is what the injected query returns. The query must be asked once, for
  // the given printer name, and the message must end with that name in parentheses.
  form.show();
  const struct {
    platform::report::PrinterState state;
    QString says;
  } cases[] = {{{true, true}, "プリンタが停止しています。印刷できませんでした。（事務所 PDF）"},
               {{false, false}, "プリンタが見つかりません。（事務所 PDF）"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says.toStdString());
    testsupport::msgBoxes().reset();
    QStringList asked;
    common::formPrint(form, "事務所 PDF", [&](const QString& name) {
      asked << name;
      return c.state;
    });
    EXPECT_EQ(asked, QStringList{"事務所 PDF"});
    ASSERT_EQ(shown(), QStringList{"482\r" + c.says});
    EXPECT_EQ(testsupport::msgBoxes().calls().front().title, "印刷 ﾌﾟﾛｼｰｼﾞｬｰ");
  }
}

// A store file that cannot be read answers every key with nothing: the start
// stops with a message naming the file instead of taking that for an answer
// (no developer start from an empty "Deve", no version message), and the file
// is left as it is.
TEST_F(FrameTest, UnreadableRegistryStopsTheStartAndSaysSo) {
  // The section file is moved aside and a folder made at its path, so the path exists but cannot
  // be read as a file. The start is refused with a Critical message naming the path, and the
  // folder is left in place. Removing the folder before renaming the file back lets the final
  // startChecks pass silently.
  const QString file = mainSectionFile();
  const QString kept = file + ".kept";
  ASSERT_TRUE(QFile::rename(file, kept));
  ASSERT_TRUE(QDir().mkdir(file));  // there, but no file to read
  testsupport::msgBoxes().reset();
  const auto frame = refusedStart();
  EXPECT_EQ(shown(), QStringList{"レジストリーを読み込めません。\r\n\r\n" + file});
  EXPECT_EQ(testsupport::msgBoxes().calls().back().icon, Critical);
  EXPECT_TRUE(QFileInfo(file).isDir());

  ASSERT_TRUE(QDir().rmdir(file));
  ASSERT_TRUE(QFile::rename(kept, file));
  testsupport::msgBoxes().reset();
  platform::InstanceLock lock;
  EXPECT_TRUE(startChecks(StartChecks::All, "estimate", lock));
  EXPECT_TRUE(shown().isEmpty());
}

// Content this store never wrote reads as nothing as well: the start stops the
// same way, and a write is refused rather than replace what the file holds.
TEST_F(FrameTest, RegistryFileNotAsWrittenIsNeitherTakenNorReplaced) {
  // The NUL row passes an explicit length of 12, so the bytes after the first NUL stay in the
  // content. CR LF line ends are accepted. NUL bytes, invalid UTF-8 and a line with no '=' make
  // the whole file unreadable.
  const QString file = mainSectionFile();
  const struct {
    const char* what;
    QByteArray content;
    bool readable;
  } cases[] = {
      {"as written", "Ver=5.3\nStart=estimate\nDeve=False\n", true},
      {"CR LF line ends", "Ver=5.3\r\nStart=estimate\r\n", true},
      {"NUL bytes", QByteArray("Ver=5.3\n\0\0\0\n", 12), false},
      {"not UTF-8", "Ver=5.3\n\xff\xfe\x80=1\n", false},
      {"a line without a value", "Ver=5.3\nrandom text\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::msgBoxes().reset();
    {
      // The inner scope closes the file, so the bytes are written before startChecks reads them.
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.content);
    }
    platform::InstanceLock lock;
    EXPECT_EQ(startChecks(StartChecks::InstanceAndVersion, "estimate", lock), c.readable);
    if (c.readable) {
      EXPECT_TRUE(shown().isEmpty());
      continue;
    }
    EXPECT_EQ(shown(), QStringList{"レジストリーを読み込めません。\r\n\r\n" + file});
    // On an unreadable file a save returns false, and the bytes read back are exactly those
    // written.
    EXPECT_FALSE(regSave(common::RegKey::Ver, "5.3"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.content);
  }
}

// The window's page goes to the print system when the print ends, whose
// answer the desktop's print engine drops: a queue refusing jobs took
// nothing while the clerk was told nothing.
TEST_F(FrameTest, FormPrintTellsAPageThePrintSystemRefused) {
  using namespace printsystemstandin;
  form.show();
  QueueEngine engine(QStringLiteral("事務所 PDF"));
  SendingPaintEngine paint(kMissingQueue);
  // The test is skipped where the paint engine cannot load its print system library, since then no
  // page can be sent.
  if (!paint.available()) GTEST_SKIP() << "no print system library";
  QueuePrinter printer(&engine, &paint);
  testsupport::msgBoxes().reset();
  // The refusal comes back through the paint engine, not QPrinter, and must still surface as one
  // 482 message naming the queue.
  common::formPrint(form, printer);
  ASSERT_EQ(shown(), QStringList{"482\rプリンタが印刷を受け付けませんでした。印刷できませんでした。（事務所 PDF）"});
  EXPECT_EQ(testsupport::msgBoxes().calls().front().title, "印刷 ﾌﾟﾛｼｰｼﾞｬｰ");
}
