#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QInputMethodEvent>

#include <functional>
#include <memory>

#include "common/ini.h"
#include "testsupport/heldwritelock.h"
#include "estimateprint_fixture.h"
#include "common/printcopies.h"
#include "estimate/estimateprint.h"
#include "common/printcopies_dialog.h"
#include "platform/forms_textbox.h"

using namespace slips;
using namespace common;
using namespace slips::testing;
using testsupport::msgBoxes;

namespace {

class PrintCopiesTest : public EstimatePrintFixture {
 protected:
  void SetUp() override {
    EstimatePrintFixture::SetUp();
    setSetting("Mitumori_MPrint", "True");
    writeSlip();
    addSampleOptions();
  }

  // The dialog as the print key opens it, with copies 1..4 ticked as given.
  PrintCopiesModel modelWith(std::array<bool, 4> used, bool preview, bool printerDialog = false) {
    PrintCopiesModel m(estimateCopies());
    m.load();
    for (int copy = 2; copy <= 4; ++copy) m.setUsed(copy, used[copy - 1]);
    m.setPreview(preview);
    if (printerDialog) m.setPrinterDialog(true);
    return m;
  }

  // The print button over a job of the sheet.
  static bool print(PrintCopiesModel& m, EstimateSheet sheet, RecordingOutput& output) {
    const EstimatePrintJob job = EstimatePrintJob::prepare(sheet);
    return m.print(job.copies(), output);
  }

  static QStringList titles(const RecordingOutput& output) {
    QStringList out;
    for (const auto& copy : output.copies) out << (copy.previewed ? "preview:" : "print:") + copy.title;
    return out;
  }
};

}  // namespace

TEST_F(PrintCopiesTest, LoadsStoredChoices) {
  PrintCopiesModel m(estimateCopies());
  m.load();
  const PrintCopiesChoices& c = m.choices();
  EXPECT_EQ(c.titles[0], "商　談　メ　モ");
  EXPECT_EQ(c.titles[3], "仮　受　注　書");
  EXPECT_EQ(c.used, (std::array<bool, 4>{true, false, false, false}));
  EXPECT_FALSE(c.printerDialog);
  EXPECT_TRUE(c.preview);
  EXPECT_FALSE(m.copyNumberShown());

  // Both options stored: the preview wins, as ticking it unticks the other.
  setSetting("Mitumori_PrintDialog", "True");
  setSetting("System_bg", "1");
  PrintCopiesModel both(estimateCopies());
  both.load();
  EXPECT_FALSE(both.choices().printerDialog);
  EXPECT_TRUE(both.choices().preview);
  EXPECT_TRUE(both.copyNumberShown());

  // Without a first title nothing stored counts: the design stays.
  setSetting("Mitumori_TitleNa1", "");
  setSetting("Mitumori_TitleCh3", "True");
  PrintCopiesModel design(estimateCopies());
  design.load();
  EXPECT_EQ(design.choices().titles[0], "見　　積　　書");
  EXPECT_EQ(design.choices().titles[1], "見　積　書（控）");
  EXPECT_EQ(design.choices().used, (std::array<bool, 4>{true, true, false, false}));
  EXPECT_FALSE(design.choices().preview);
  EXPECT_FALSE(design.choices().printerDialog);
}

TEST_F(PrintCopiesTest, OptionsExcludeEachOtherAndCopyOneStays) {
  PrintCopiesModel m(estimateCopies());
  m.setPrinterDialog(true);
  m.setPreview(true);
  EXPECT_FALSE(m.choices().printerDialog);
  m.setPrinterDialog(true);
  EXPECT_FALSE(m.choices().preview);
  m.setPrinterDialog(false);
  EXPECT_FALSE(m.choices().preview);
  m.setUsed(1, false);
  EXPECT_TRUE(m.choices().used[0]);
  m.setTitle(2, "とても長い伝票のタイトルです");
  EXPECT_EQ(m.choices().titles[1], "とても長い伝票のタ");
}

TEST_F(PrintCopiesTest, CopiesInOrderWithTheirTitles) {
  struct Case {
    const char* what;
    std::array<bool, 4> used;
    bool preview;
    QStringList expected;
    bool sentMessage;
  } cases[] = {
      {"preview with copies 1 and 3", {true, false, true, false}, true,
       {"preview:商　談　メ　モ", "print:見　積　書（控）"}, false},
      {"all four printed", {true, true, true, true}, false,
       {"print:商　談　メ　モ", "print:見　　積　　書", "print:見　積　書（控）", "print:仮　受　注　書"}, true},
      {"copy 1 alone previewed", {true, false, false, false}, true, {"preview:商　談　メ　モ"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    msgBoxes().reset();
    RecordingOutput output;
    PrintCopiesModel m = modelWith(c.used, c.preview);
    EXPECT_TRUE(print(m, EstimateSheet::TaxIncluded, output));
    EXPECT_EQ(titles(output), c.expected);
    EXPECT_EQ(m.copyNumber(), QString::number(c.used[3] ? 4 : c.used[2] ? 3 : 1));
    if (c.sentMessage) {
      ASSERT_EQ(msgBoxes().calls().size(), 1u);
      EXPECT_EQ(msgBoxes().calls()[0].text, kPrintSentMessage);
      EXPECT_EQ(msgBoxes().calls()[0].title, "伝票印刷");
    } else {
      EXPECT_TRUE(msgBoxes().calls().empty());
    }
  }
}

TEST_F(PrintCopiesTest, EveryCopyUsesTheSheetOfTheButton) {
  for (EstimateSheet sheet : {EstimateSheet::TaxIncluded, EstimateSheet::TaxSeparate}) {
    RecordingOutput output;
    PrintCopiesModel m = modelWith({true, true, false, true}, false);
    print(m, sheet, output);
    ASSERT_EQ(output.copies.size(), 3u);
    for (const auto& copy : output.copies) EXPECT_EQ(copy.taxSeparate, sheet == EstimateSheet::TaxSeparate);
  }
}

TEST_F(PrintCopiesTest, ChoicesAreSavedBeforePrinting) {
  PrintCopiesModel m = modelWith({true, true, false, false}, false, true);
  m.setTitle(2, "御　見　積　書");
  RecordingOutput output;
  print(m, EstimateSheet::TaxIncluded, output);
  EXPECT_EQ(common::DBGetF(common::IniKey::Mitumori_TitleNa2), "御　見　積　書");
  EXPECT_EQ(common::DBGetF(common::IniKey::Mitumori_TitleCh2), "True");
  EXPECT_EQ(common::DBGetF(common::IniKey::Mitumori_TitleCh3), "False");
  EXPECT_EQ(common::DBGetF(common::IniKey::Mitumori_PrintDialog), "True");
  EXPECT_EQ(common::DBGetF(common::IniKey::Mitumori_PrintPreview), "False");
  // The copy printed the title just saved.
  EXPECT_EQ(titles(output), (QStringList{"print:商　談　メ　モ", "print:御　見　積　書"}));
  EXPECT_EQ(output.printerDialogs, 1);
}

TEST_F(PrintCopiesTest, CancellingThePrinterDialogIsToldAndPrintsNothing) {
  PrintCopiesModel m = modelWith({true, true, false, false}, false, true);
  RecordingOutput output;
  output.acceptPrinterDialog = false;
  EXPECT_FALSE(print(m, EstimateSheet::TaxIncluded, output));
  EXPECT_TRUE(output.copies.empty());
  // The print's error box, not the box that says the copies were sent.
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, kPrintCopiesErrorTitle);
  EXPECT_EQ(msgBoxes().calls()[0].text, "32755\rキャンセルが選択されました。");
  EXPECT_EQ(common::DBGetF(common::IniKey::Mitumori_TitleCh2), "True");
}

TEST_F(PrintCopiesTest, PrinterFailureStopsTheRemainingCopies) {
  PrintCopiesModel m = modelWith({true, true, true, true}, false);
  RecordingOutput output;
  output.failOnPrint = 2;
  EXPECT_FALSE(print(m, EstimateSheet::TaxIncluded, output));
  EXPECT_EQ(titles(output), QStringList{"print:商　談　メ　モ"});
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, kPrintCopiesErrorTitle);
  EXPECT_TRUE(msgBoxes().calls()[0].text.startsWith("482\r"));
}

TEST_F(PrintCopiesTest, WindowShowsAndBindsTheChoices) {
  const EstimatePrintJob job = EstimatePrintJob::prepare(EstimateSheet::TaxIncluded);
  RecordingOutput output;
  PrintCopiesDialog dialog(estimateCopies(), job.copies(), output);
  auto& form = dialog.form();
  EXPECT_EQ(form.windowTitle(), kPrintCopiesCaption);
  // Before it first shows, the design.
  EXPECT_EQ(form.control<QLineEdit>("Text1")->text(), "見　　積　　書");
  EXPECT_TRUE(form.control<QCheckBox>("Check2")->isChecked());
  EXPECT_FALSE(form.control<QCheckBox>("Check1")->isEnabled());
  EXPECT_EQ(form.control<platform::forms::TextBox>("Text3")->typingLimit(), 9);

  dialog.activate();
  EXPECT_EQ(form.control<QLineEdit>("Text1")->text(), "商　談　メ　モ");
  EXPECT_FALSE(form.control<QCheckBox>("Check2")->isChecked());
  EXPECT_TRUE(form.control<QCheckBox>("Check6")->isChecked());
  EXPECT_TRUE(form.control<QLabel>("Label2")->isHidden());

  form.control<QCheckBox>("Check5")->click();
  EXPECT_TRUE(form.control<QCheckBox>("Check5")->isChecked());
  EXPECT_FALSE(form.control<QCheckBox>("Check6")->isChecked());
  form.control<QCheckBox>("Check4")->click();
  form.control<QLineEdit>("Text4")->selectAll();
  QInputMethodEvent typed;  // typed through the input method
  typed.setCommitString("注　文　書");
  QApplication::sendEvent(form.control<QLineEdit>("Text4"), &typed);

  form.control<QPushButton>("印刷")->click();
  EXPECT_EQ(titles(output), (QStringList{"print:商　談　メ　モ", "print:注　文　書"}));
  EXPECT_EQ(output.printerDialogs, 1);
  EXPECT_TRUE(form.isUnloaded());
  EXPECT_EQ(form.control<QLabel>("Label2")->text(), "4");
}

// The choices as the settings table holds them, in the window's order.
QStringList storedChoices() {
  QStringList out;
  for (IniKey key : {IniKey::Mitumori_TitleNa1, IniKey::Mitumori_TitleNa2, IniKey::Mitumori_TitleNa3,
                     IniKey::Mitumori_TitleNa4, IniKey::Mitumori_TitleCh2, IniKey::Mitumori_TitleCh3,
                     IniKey::Mitumori_TitleCh4, IniKey::Mitumori_PrintDialog, IniKey::Mitumori_PrintPreview})
    out << DBGetF(key);
  return out;
}

// The print button when the choices cannot be stored, whether another
// program holds the write lock past the wait or the engine refuses the last
// of them: one box in the window's own form and the system's words, none of
// the choices stored (the copies would print titles the clerk did not
// choose), nothing printed, the window open with what the clerk chose.
// Pressed again once the cause is gone, it stores them all and prints.
TEST_F(PrintCopiesTest, ChoicesThatCannotBeStoredStopThePrintWithOneBox) {
  struct Case {
    const char* what;
    std::function<std::function<void()>()> block;  // returns the release
    QString box;
  } cases[] = {
      {"another program holds the write lock",
       [&] {
         auto holding = std::make_shared<testsupport::HeldWriteLock>(folder + "/dolka5.mdb");
         return std::function<void()>([holding] { holding->release(); });
       },
       "3260\rデータベースが他で使用中のため、更新できませんでした。"},
      {"the last choice refused",
       [&] {
         db.execute("CREATE TRIGGER refuse BEFORE UPDATE ON ini WHEN NEW.ini_co = 'Mitumori_PrintPreview' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END");
         return std::function<void()>([this] { db.execute("DROP TRIGGER refuse"); });
       },
       {}},
  };
  const EstimatePrintJob job = EstimatePrintJob::prepare(EstimateSheet::TaxIncluded);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingOutput output;
    PrintCopiesDialog dialog(estimateCopies(), job.copies(), output);
    auto& form = dialog.form();
    dialog.activate();
    const QStringList before = storedChoices();
    form.control<QLineEdit>("Text2")->selectAll();
    QInputMethodEvent typed;
    typed.setCommitString("御　見　積　書");
    QApplication::sendEvent(form.control<QLineEdit>("Text2"), &typed);
    form.control<QCheckBox>("Check2")->click();
    form.control<QCheckBox>("Check6")->click();  // preview off

    const std::function<void()> release = c.block();
    msgBoxes().reset();
    form.control<QPushButton>("印刷")->click();
    release();
    ASSERT_EQ(msgBoxes().calls().size(), 1u);
    EXPECT_EQ(msgBoxes().calls()[0].title, kPrintCopiesErrorTitle);
    if (!c.box.isEmpty()) { EXPECT_EQ(msgBoxes().calls()[0].text, c.box); }
    EXPECT_FALSE(msgBoxes().calls()[0].text.contains("refused"));
    EXPECT_EQ(storedChoices(), before);
    EXPECT_TRUE(output.copies.empty());
    EXPECT_FALSE(form.isUnloaded());
    EXPECT_EQ(form.control<QLineEdit>("Text2")->text(), "御　見　積　書");
    EXPECT_TRUE(form.control<QCheckBox>("Check2")->isChecked());
    EXPECT_FALSE(form.control<QCheckBox>("Check6")->isChecked());

    msgBoxes().reset();
    form.control<QPushButton>("印刷")->click();
    EXPECT_EQ(msgBoxes().texts(), QStringList{kPrintSentMessage});
    EXPECT_EQ(titles(output), (QStringList{"print:商　談　メ　モ", "print:御　見　積　書"}));
    EXPECT_TRUE(form.isUnloaded());
    EXPECT_EQ(storedChoices().mid(1, 4), (QStringList{"御　見　積　書", "見　積　書（控）", "仮　受　注　書", "True"}));
    EXPECT_EQ(DBGetF(IniKey::Mitumori_PrintPreview), "False");
    setSetting("Mitumori_TitleNa2", before[1]);
    setSetting("Mitumori_TitleCh2", before[4]);
    setSetting("Mitumori_PrintPreview", before[8]);
  }
}

// Choices held already are not written again: another program's write lock
// keeps no print waiting when the clerk changed nothing.
TEST_F(PrintCopiesTest, UnchangedChoicesPrintWhileAnotherProgramWrites) {
  testsupport::HeldWriteLock holding(folder + "/dolka5.mdb");
  RecordingOutput output;
  PrintCopiesModel m(estimateCopies());
  m.load();
  EXPECT_TRUE(print(m, EstimateSheet::TaxIncluded, output));
  EXPECT_TRUE(msgBoxes().calls().empty());
  EXPECT_EQ(titles(output), QStringList{"preview:商　談　メ　モ"});
}

// The printer picked in the printer dialog serves that print only: the next
// print without the dialog goes to the sheet's own printer again.
TEST_F(PrintCopiesTest, APickedPrinterServesThatPrintOnly) {
  const EstimatePrintJob job = EstimatePrintJob::prepare(EstimateSheet::TaxIncluded);
  RecordingOutput output;  // one output for the screen's life, as the print key uses it
  const auto printWith = [&](bool printerDialog) {
    PrintCopiesDialog dialog(estimateCopies(), job.copies(), output);
    auto& form = dialog.form();
    dialog.activate();
    if (form.control<QCheckBox>("Check5")->isChecked() != printerDialog) form.control<QCheckBox>("Check5")->click();
    form.control<QPushButton>("印刷")->click();
    EXPECT_TRUE(form.isUnloaded());
  };
  printWith(true);
  ASSERT_EQ(output.onPickedPrinter, std::vector<bool>{true});
  printWith(false);
  EXPECT_EQ(output.onPickedPrinter, (std::vector<bool>{true, false}));
  EXPECT_EQ(output.printerDialogs, 1);
}

// The dialog closed gives the activation back to the screen it was opened
// over: the box the screen sends the focus to next is entered for real.
TEST_F(PrintCopiesTest, ClosingTheDialogGivesTheActivationBack) {
  const EstimatePrintJob job = EstimatePrintJob::prepare(EstimateSheet::TaxIncluded);
  RecordingOutput output;
  testsupport::expectModalReturn(
      [&] { PrintCopiesDialog::showFor(estimateCopies(), job.copies(), output, QApplication::activeWindow()); });
}
