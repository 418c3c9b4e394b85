// The two police-form sheets: what each sheet of a set carries, where every
// field lies, and a page set-up that cannot be applied.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "common/ini.h"
#include "documents/garagecert_model.h"
#include "documents/garagecert_sheets.h"
#include "garagecertfixture.h"
#include "platform/report/output.h"

using namespace documents;
using namespace garagecerttest;
using namespace platform::report;
using testsupport::msgBoxes;

namespace {

// Fixture adding a new certificate model to the certificate world; each test fills the model, runs
// it through one of the two forms and inspects the first page of the result.
class GarageCertSheetsTest : public GarageCertTest {
 protected:
  void SetUp() override {
    GarageCertTest::SetUp();
    // Runs after the base SetUp. The last test calls SetUp again between cases, so this also
    // resets the model each time.
    model.newCertificate();
  }
  // Each call reads the current model and the settings stored at that moment, and keeps only the
  // page model of the result, so a test can change a box or a setting between runs.
  PageModel run(CertForm form) { return runCertificate(form, model, common::iniReaderByName()).model; }
  // Visible items of the page by name (a hidden item is not on the page).
  static const ReportItem* shown(const PageModel& page, const QString& name) { return page.pages.at(0).find(name); }

  // The page as PDF (kept in DOLKA_SHEET_OUT when set), read back as text.
  static QString pdfText(const PageModel& page, const QString& name) {
    const QString pdf = testsupport::testFolder() + "/" + name + ".pdf";
    // The PDF goes to the test folder. A failed write is reported, but the text is still read
    // back.
    EXPECT_TRUE(writePdf(page, pdf));
    if (const QString keep = qEnvironmentVariable("DOLKA_SHEET_OUT"); !keep.isEmpty()) {
      // The old copy is removed first so the copy replaces it.
      QFile::remove(keep + "/" + name + ".pdf");
      QFile::copy(pdf, keep + "/" + name + ".pdf");
    }
    QProcess text;
    // pdftotext with -layout keeps each line of the page on one text line, which the contains
    // checks rely on. If the tool cannot start or does not finish within 60 seconds, the text is
    // empty and those checks fail.
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput());
  }

  GarageCertModel model;
};

}  // namespace

TEST_F(GarageCertSheetsTest, DateOnlyOnTheFirstSheetWithTheEraWhenTicked) {
  // Text11 holds the year and Check5 is ticked for every case in the table.
  model.setText("Text11", "5");
  model.setChecked("Check5", true);
  const struct {
    const char* sheet;
    bool date;
  } cases[] = {{"1", true}, {"2", false}, {"3", false}, {"4", false}, {"", false}, {"abc", false}};
  for (const auto& c : cases) {
    model.setText("Combo3", c.sheet);
    const PageModel page = run(CertForm::Application);
    for (const char* date : {"Field11", "Field12", "Field13"})
      EXPECT_EQ(shown(page, date) != nullptr, c.date) << c.sheet << " " << date;
    EXPECT_NE(shown(page, "Field1"), nullptr);
  }
  model.setText("Combo3", "1");
  // With Check5 ticked, the year "5" is printed as "令和 5". Unticked, "2024" is printed as entered.
  EXPECT_EQ(shown(run(CertForm::Application), "Field11")->text, "令和 5");
  model.setChecked("Check5", false);
  model.setText("Text11", "2024");
  EXPECT_EQ(shown(run(CertForm::Application), "Field11")->text, "2024");
}

TEST_F(GarageCertSheetsTest, NotificationMarksKindAndClassOnTheFirstSheetOnly) {
  // Check3 stays ticked throughout, and Shape1 shows in every case.
  model.setChecked("Check3", true);
  const struct {
    const char* kind;
    const char* vehicleClass;
    const char* sheet;
    QStringList marks;
  } cases[] = {
      {"新規", "登録", "1", {"Shape1", "Shape3", "Shape5"}},
      {"変更", "軽", "1", {"Shape1", "Shape4", "Shape6"}},
      {"変更", "軽", "2", {"Shape1"}},
      {"新規", "軽", "3", {"Shape1"}},
      {"", "登録 ", "1", {"Shape1"}},
      {"しんき", "ｹｲ", "1", {"Shape1"}},
  };
  for (const auto& c : cases) {
    model.setText("Combo1", c.kind);
    model.setText("Combo2", c.vehicleClass);
    model.setText("Combo4", c.sheet);
    const PageModel page = run(CertForm::Notification);
    // Marks are collected in Shape1..Shape6 order, so the comparison also checks that no extra
    // mark shows.
    QStringList marks;
    for (int n = 1; n <= 6; ++n)
      if (shown(page, QStringLiteral("Shape%1").arg(n))) marks << QStringLiteral("Shape%1").arg(n);
    EXPECT_EQ(marks, c.marks) << c.kind << c.vehicleClass << c.sheet;
  }
}

TEST_F(GarageCertSheetsTest, EachRunStartsFromTheDesign) {
  model.setChecked("Check1", true);
  // The first run on sheet 2 shows Shape1 and hides the date. The second run, with Check1 off and
  // sheet 1, must hide Shape1 and Shape2 again and show the date, so nothing carries over from an
  // earlier page.
  model.setText("Combo3", "2");
  const PageModel first = run(CertForm::Application);
  EXPECT_NE(shown(first, "Shape1"), nullptr);
  EXPECT_EQ(shown(first, "Field11"), nullptr);
  model.setChecked("Check1", false);
  model.setText("Combo3", "1");
  const PageModel second = run(CertForm::Application);
  EXPECT_EQ(shown(second, "Shape1"), nullptr);
  EXPECT_EQ(shown(second, "Shape2"), nullptr);
  EXPECT_NE(shown(second, "Field11"), nullptr);
}

TEST_F(GarageCertSheetsTest, EveryFieldLiesAtItsPlaceOnTheForm) {
  // Left, top, width, height in twips of a few fields of each form, as the
  // police forms' boxes lie (the margins of setup's set-up added).
  const struct {
    CertForm form;
    const char* name;
    QRectF rect;
    const char* text;
  } cases[] = {
      {CertForm::Application, "Field1", {1065, 1470, 1875, 705}, "Text1"},
      {CertForm::Application, "Field11", {6360, 4335, 1170, 255}, nullptr},
      {CertForm::Application, "Field19", {7665, 6360, 3195, 525}, "Text19"},
      {CertForm::Application, "Field22", {12525, 7590, 2850, 1335}, "Text22"},
      {CertForm::Notification, "Field8", {4395, 2865, 7485, 345}, "Text58"},
      {CertForm::Notification, "Field9", {4425, 3645, 7485, 360}, "Text59"},
      {CertForm::Notification, "Field23", {5340, 3255, 6210, 285}, "Text73"},
      {CertForm::Notification, "Field18", {10650, 5935, 795, 255}, "Text68"},
  };
  int n = 0;
  // Every ring box gets a distinct value (値1, 値2, ...), so a field that shows the wrong box's text
  // fails the text comparison.
  for (const QString& box : ringFields()) model.setText(box, QStringLiteral("値%1").arg(++n));
  for (const auto& c : cases) {
    const PageModel page = run(c.form);
    const ReportItem* item = shown(page, c.name);
    ASSERT_NE(item, nullptr) << c.name;
    // The fixture's Satei_Top and Satei_Left of 500 shift every field by 500 twips. For example,
    // Field1's left of 1065 is expected at 1565, within 20 twips.
    const QRectF expected = c.rect.translated(500, 500);
    EXPECT_NEAR(item->rect.left(), expected.left(), 20) << c.name;
    EXPECT_NEAR(item->rect.top(), expected.top(), 20) << c.name;
    EXPECT_NEAR(item->rect.width(), expected.width(), 20) << c.name;
    EXPECT_NEAR(item->rect.height(), expected.height(), 20) << c.name;
    if (c.text) {
      EXPECT_EQ(item->text, model.text(c.text)) << c.name;
    }
  }
  // Every field of each layout shows a text of the screen; no design text remains.
  for (CertForm form : {CertForm::Application, CertForm::Notification}) {
    // Sheet "1" makes the first-sheet-only fields part of the page. No shown text may start with
    // "Field", which would be an item that kept its design text.
    model.setText(certPage(form).sheetBox, "1");
    for (const QString& text : run(form).pages.at(0).texts()) EXPECT_FALSE(text.startsWith("Field")) << text.toStdString();
    // The own-land tick and the kind and class marks are set so the PDF is written with the marks
    // shown. The first field's value must then appear in the PDF text.
    model.setChecked(certPage(form).ownLand, true);
    model.setText("Combo1", "変更");
    model.setText("Combo2", "軽");
    const bool application = form == CertForm::Application;
    EXPECT_TRUE(pdfText(run(form), application ? "application" : "notification")
                    .contains(model.text(application ? "Text1" : "Text51")));
  }
}

TEST_F(GarageCertSheetsTest, MultiLineFieldsPrintTheirLinesInTheirBox) {
  // CRLF line breaks in the box must come out as plain LF lines in Field22.
  model.setText("Text22", "担当：山田\r\nTEL 03-1234-5678\r\nFAX 03-1234-5679\r\n営業時間 9:00-18:00");
  // The address is repeated six times, so it is longer than Field15 and must wrap.
  model.setText("Text15", QString("東京都新宿区西新宿二丁目８番１号 ").repeated(6));
  const PageModel page = run(CertForm::Application);
  EXPECT_EQ(shown(page, "Field22")->text, "担当：山田\nTEL 03-1234-5678\nFAX 03-1234-5679\n営業時間 9:00-18:00");
  EXPECT_TRUE(shown(page, "Field15")->wordWrap);

  // The PDF shows the lines.
  const QString printed = pdfText(page, "garagecert");
  EXPECT_TRUE(printed.contains("TEL 03-1234-5678")) << printed.toStdString();
  EXPECT_TRUE(printed.contains("新宿")) << printed.toStdString();
}

TEST_F(GarageCertSheetsTest, SetUpThatCannotBeAppliedPrintsNothing) {
  // One output is shared by all cases, so the emptiness checks after the loop cover every case and
  // both forms.
  RecordingOutput output;
  const struct {
    const char* key;
    const char* value;
    const char* title;
    const char* text;
  } cases[] = {
      {"Satei_Top", "abc", "ActiveReport_ReportStart ﾌﾟﾛｼｰｼﾞｬｰ", nullptr},
      {"Satei_Orientation", "", "ActiveReport_ReportStart ﾌﾟﾛｼｰｼﾞｬｰ", nullptr},
      {"Kensa_Print", "ない プリンター", nullptr, "プリンター設定不良 "},
  };
  for (const auto& c : cases) {
    // SetUp restores the fixture's settings, so only one key is broken per case.
    SetUp();
    setIni(c.key, c.value);
    for (CertForm form : {CertForm::Application, CertForm::Notification}) {
      msgBoxes().reset();
      previewCertificate(form, model, output);
      EXPECT_FALSE(printCertificate(form, model, output));
      // Preview and print each raise one box, giving two per form, and the first one's title or
      // text is checked.
      ASSERT_EQ(msgBoxes().calls().size(), 2u) << c.key;
      if (c.title) {
        EXPECT_EQ(msgBoxes().calls()[0].title, c.title) << c.key;
      }
      if (c.text) {
        EXPECT_EQ(msgBoxes().calls()[0].text, c.text);
      }
    }
  }
  EXPECT_TRUE(output.previews.empty());
  EXPECT_TRUE(output.printed.empty());

  // A printer that fails: its message, and the print reports it.
  SetUp();
  // Only the first print fails. Once outcomes is empty the recording output answers Printed, so
  // the second print returns true.
  output.outcomes = {PrintOutcome::Failed};
  msgBoxes().reset();
  EXPECT_FALSE(printCertificate(CertForm::Application, model, output));
  EXPECT_EQ(msgBoxes().calls().at(0).title, "印刷 ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_TRUE(printCertificate(CertForm::Application, model, output));
}
