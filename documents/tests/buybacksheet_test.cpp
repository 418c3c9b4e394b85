/*
 * Tests for the buyback sheet. Each test fills a contract, runs the sheet's show() into a
 * RecordingOutput and reads the last preview's page model. From that model it checks label texts,
 * check boxes and shapes by name. The fixture puts seven company lines in the settings and starts
 * a new contract before each test. The cases cover a blank contract, a filled one (amount format,
 * page bounds, a PDF read back through pdftotext, a second run after clearing) and page or printer
 * settings that stop the preview with a message.
 */
#include "documents/buybacksheet.h"

#include <QDir>
#include <QProcess>

#include "buyback_fixture.h"
#include "common/ini.h"
#include "documents/buybackrecord.h"
#include "platform/report/output.h"
#include "testsupport/forlook.h"

using documents::BuyBackRecord;
using platform::report::PageModel;
using testsupport::msgBoxes;

namespace {

class BuyBackSheetTest : public buybacktest::BuyBackTest {
 protected:
  void SetUp() override {
    BuyBackTest::SetUp();
    for (int i = 1; i <= 7; ++i) setIni(QString("MyCompany_Company%1").arg(i), QString("会社行%1").arg(i));
    contract.Kaitori_New_p();
  }
  // Earlier previews are cleared first, so a run that produces no page returns an empty model
  // rather than the previous run's page.
  PageModel printed() {
    output.previews.clear();
    sheet.show(contract, output);
    return output.previews.empty() ? PageModel{} : output.previews.back();
  }
  // Only the first page is searched; "<absent>" keeps a missing item apart from an item whose text
  // is empty.
  static QString textOf(const PageModel& m, const QString& name) {
    const auto* item = m.pages.front().find(name);
    return item ? item->text : QStringLiteral("<absent>");
  }
  // An item that is not found counts as hidden, the same as one found with visible false.
  static bool shown(const PageModel& m, const QString& name) {
    const auto* item = m.pages.front().find(name);
    return item && item->visible;
  }
  static bool ticked(const PageModel& m, const QString& name) {
    const auto* item = m.pages.front().find(name);
    return item && item->checked;
  }

  BuyBackRecord contract{main};
  documents::BuyBackSheet sheet;
  buybacktest::RecordingOutput output;
};

TEST_F(BuyBackSheetTest, ANewContractPrintsItsNumberDateAndCompanyAndNothingTicked) {
  const PageModel m = printed();
  ASSERT_EQ(m.pageCount(), 1);
  EXPECT_EQ(textOf(m, "Label207"), "800001");
  EXPECT_EQ(textOf(m, "Label208"), "2025年11月06日");
  EXPECT_EQ(textOf(m, "Label142"), "会社行1");
  EXPECT_EQ(textOf(m, "Label148"), "会社行7");
  EXPECT_EQ(textOf(m, "Label210"), "");
  for (const char* amount : {"Label192", "Label193", "Label194", "Label195", "Label196", "Label203"})
    EXPECT_EQ(textOf(m, amount), "") << amount;
  EXPECT_EQ(textOf(m, "Label191"), "Km");
  for (int i = 1; i <= 10; ++i) EXPECT_FALSE(ticked(m, QString("CheckBox%1").arg(i)));
  // Walks the pairs Shape10/11 to Shape18/19; in a new contract the first of each pair is hidden
  // and the second shown.
  for (int yes = 10; yes <= 18; yes += 2) {
    EXPECT_FALSE(shown(m, QString("Shape%1").arg(yes)));
    EXPECT_TRUE(shown(m, QString("Shape%1").arg(yes + 1)));
  }
  EXPECT_TRUE(msgBoxes().calls().empty());
}

TEST_F(BuyBackSheetTest, FilledContractPrintsItsValuesAndEachRunStartsFromTheDesign) {
  contract.setText("Text3(2)", "売主山田");
  contract.setText("Text1(1)", "カローラ");
  contract.setText("Text1(7)", "45,000");
  contract.setText("Text1(8)", "1,234,000");
  contract.setText("Text1(9)", "0");
  contract.setText("Text1(10)", "-5,000");
  contract.setText("Text1(12)", "1,234,000");
  contract.setText("Text2", "一行目\n二行目\n三行目");
  contract.setText("Text4", "所有者");
  contract.setChecked("Check2", true);
  contract.setChecked("Check11", true);
  contract.setChecked("Check23", true);
  PageModel m = printed();
  EXPECT_EQ(textOf(m, "Label192"), "1,234,000 円");
  EXPECT_EQ(textOf(m, "Label193"), "1,234,000 円");
  EXPECT_EQ(textOf(m, "Label194"), "");  // 0 prints nothing
  EXPECT_EQ(textOf(m, "Label195"), "");  // nor does a negative amount
  EXPECT_EQ(textOf(m, "Label197"), "カローラ");
  EXPECT_EQ(textOf(m, "Label203"), "45,000");
  EXPECT_EQ(textOf(m, "Label204"), "所有者");
  EXPECT_EQ(textOf(m, "Label206"), "一行目\n二行目\n三行目");
  // The seller's name typed in Text3(2) must appear nowhere on the page, checked over all its
  // texts joined together.
  EXPECT_FALSE(m.pages.front().texts().join("").contains("売主山田"));
  EXPECT_TRUE(ticked(m, "CheckBox1"));
  EXPECT_TRUE(ticked(m, "CheckBox10"));
  EXPECT_TRUE(shown(m, "Shape14"));
  EXPECT_FALSE(shown(m, "Shape15"));

  // The page lies within A4 landscape inside the margins.
  const QSizeF page = m.pageSizeTwips();
  EXPECT_GT(page.width(), page.height());
  // Every item, normalized so a negative width or height still compares, must keep 500 twips from
  // the sides and 400 from top and bottom, with one twip of slack.
  for (const auto& item : m.pages.front().items) {
    const QRectF r = item.rect.normalized();
    EXPECT_GE(r.left(), 500 - 1) << item.name.toStdString();
    EXPECT_GE(r.top(), 400 - 1) << item.name.toStdString();
    EXPECT_LE(r.right(), page.width() - 500 + 1) << item.name.toStdString();
    EXPECT_LE(r.bottom(), page.height() - 400 + 1) << item.name.toStdString();
  }

  // Beside the build, for a person to look at.
  const QString pdf = testsupport::lookFolder("documents-grabs") + "/kaitori.pdf";
  ASSERT_TRUE(platform::report::writePdf(m, pdf));
  QProcess text;
  // pdftotext writes to standard output ("-"), and -layout keeps the lines in page order; the
  // words found prove the PDF carries the text, not only the model.
  text.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished());
  const QString words = QString::fromUtf8(text.readAllStandardOutput());
  for (const char* expected : {"800001", "2025年11月06日", "1,234,000 円", "カローラ", "45,000", "三行目", "会社行4"})
    EXPECT_TRUE(words.contains(QString::fromUtf8(expected))) << expected;

  // The second run clears what the first set, so its results show the sheet builds each page from
  // its design and not from the previous run.
  contract.setChecked("Check2", false);
  contract.setChecked("Check23", false);
  contract.setText("Text1(8)", "");
  m = printed();
  EXPECT_FALSE(ticked(m, "CheckBox1"));
  EXPECT_FALSE(shown(m, "Shape14"));
  EXPECT_TRUE(shown(m, "Shape15"));
  EXPECT_EQ(textOf(m, "Label193"), "");
}

TEST_F(BuyBackSheetTest, APageSetUpThatDoesNotReadStopsThePreview) {
  setIni("Kaitori_Top", "abc");
  printed();
  EXPECT_TRUE(output.previews.empty());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_TRUE(msgBoxes().calls()[0].title.contains("ActiveReport_ReportStart"));

  // Cleared so the second half counts only its own message box.
  msgBoxes().reset();
  setIni("Kaitori_Top", "400");
  // A valid top margin with a printer name that does not exist gives one message with a trailing
  // space and still no preview.
  setIni("System_Print", "存在しないプリンター");
  printed();
  EXPECT_TRUE(output.previews.empty());
  EXPECT_EQ(msgBoxes().texts(), QStringList{"プリンター設定不良 "});
}

}  // namespace
