// The register's yearly report: the rows of a year in the list's mode, the
// cross of deleted rows, the kind and the disposal party, the tint that
// goes on across prints of one report object, and the PDF.
#include <gtest/gtest.h>

#include <algorithm>

#include "lists/registerreport.h"
#include "listsfixture.h"

using namespace lists;
using namespace liststest;
using platform::report::BandKind;
using platform::report::ItemKind;

namespace {

// Adds two helpers over the lists fixture's database: one writes a kobutu row, and one runs a
// year's report through a given report object.
class RegisterReportTest : public ListsTest {
 protected:
  // Writes a row that is not deleted, whose kden_no is K plus the number (000003 gives K000003,
  // the text the report shows). Entries in more follow the defaults, and the cases rely on them
  // overriding, as a_del 1 does.
  void addRegisterRow(const QString& number, const QString& taken, Values more = {}) {
    Values values = {{"den_no", number}, {"kden_no", "K" + number}, {"kdate", taken}, {"t1_1", "カローラ"},
                     {"t2", 1250000}, {"op1", "買受"}, {"a_del", 0}};
    values.insert(values.end(), more.begin(), more.end());
    schema::fixtures::addRow(db, "kobutu", values);
  }
  // The caller passes the report object in, so one object can be run several times and keep its
  // state between runs.
  platform::report::SheetRun runYear(RegisterReport& report, int year, bool withDeleted) {
    return report.run(year, registerRows(db, year, withDeleted), settings());
  }
};

}  // namespace

TEST_F(RegisterReportTest, RowsOfTheYearInTheListsMode) {
  // Each year gets rows on its first and last day, which must be in, and rows on the days just
  // outside, which must be out.
  for (int year : {2024, 2031}) {
    SCOPED_TRACE(year);
    db.execute("DELETE FROM kobutu");
    const QString y = QString::number(year);
    addRegisterRow("000003", y + "/12/31");
    addRegisterRow("000001", y + "/01/01");
    addRegisterRow("000002", y + "/01/01", {{"a_del", 1}});
    addRegisterRow("000004", QString::number(year + 1) + "/01/01");
    addRegisterRow("000005", QString::number(year - 1) + "/12/31");
    RegisterReport report;
    // K000001 comes before K000003 although it was added later, and the deleted K000002 is left
    // out.
    const auto limited = runYear(report, year, false);
    EXPECT_EQ(texts(limited.model, "txtden_no"), (QStringList{"K000001", "K000003"}));
    const auto all = runYear(report, year, true);
    EXPECT_EQ(texts(all.model, "txtden_no"), (QStringList{"K000001", "K000002", "K000003"}));
    // The cross only over the deleted row.
    EXPECT_EQ(texts(all.model, "Line11").size(), 1u);
    EXPECT_EQ(texts(all.model, "Line12").size(), 1u);
    // The deleted row is the second number field on the page, and its cross starts 71 below that
    // field's top, within half a unit.
    const auto* cross = all.model.pages[0].find("Line11");
    const auto* deleted = all.model.pages[0].findAll("txtden_no")[1];
    EXPECT_NEAR(cross->rect.top() - deleted->rect.top(), 71, 0.5);
    // The period printed runs from the year's first day to its last, in 年月日 form.
    EXPECT_EQ(texts(all.model, "Field24"), QStringList{y + "年1月1日"});
    EXPECT_EQ(texts(all.model, "Field25"), QStringList{y + "年12月31日"});
  }
}

TEST_F(RegisterReportTest, KindDisposalAndDates) {
  struct Case {
    const char* what;
    Values row;
    const char* kind;
    const char* line1;
    const char* line2;
    const char* disposed;
  } cases[] = {
      {"no kind of its own: op1", {{"op1", "委託"}}, "委託", "", "", ""},
      {"entry window's kind", {{"t4_7", "未処理"}, {"op1", "買受"}}, "未処理", "", "", ""},
      {"sold: the buyer from the sale",
       {{"kodate", "2024/08/01"}, {"t4_10", "売却"}, {"t6", "佐藤　花子"}, {"t7", "東京都港区芝公園１－２－３"}},
       "買受", "東京都港区芝公園１－２－３", "佐藤　花子", "2024/08/01"},
      {"disposal lines of their own win",
       {{"t4_8", "大阪府大阪市"}, {"t6", "佐藤　花子"}, {"t7", "東京都港区"}}, "買受", "大阪府大阪市", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db.execute("DELETE FROM kobutu");
    addRegisterRow("000001", "2024/05/06", c.row);
    RegisterReport report;
    const auto run = runYear(report, 2024, false);
    // The kind is t4_7 when it is set and op1 otherwise; setting t4_10 still leaves op1 as the
    // kind.
    EXPECT_EQ(texts(run.model, "Label113"), QStringList{c.kind});
    // In the sold case t7 becomes line one and t6 line two. A t4_8 of the row's own is shown as
    // line one, and line two stays empty even though t6 and t7 are set.
    EXPECT_EQ(texts(run.model, "txtt4_8"), QStringList{c.line1});
    EXPECT_EQ(texts(run.model, "txtt4_9"), QStringList{c.line2});
    // Field4 prints kdate as stored, with its slashes; Field5 prints kodate, and is empty when the
    // row has none.
    EXPECT_EQ(texts(run.model, "Field4"), QStringList{"2024/05/06"});
    EXPECT_EQ(texts(run.model, "Field5"), QStringList{c.disposed});
  }
}

// The count of tinted rows belongs to the report object: a second print
// of the same object goes on where the first stopped.
TEST_F(RegisterReportTest, EveryOtherRowTintedAcrossPrints) {
  addRegisterRow("000001", "2024/01/05");
  addRegisterRow("000002", "2024/01/06");
  addRegisterRow("000003", "2024/01/07");
  // Marks each row by whether a band background starts exactly at its number field's top, giving
  // one flag per row in page order.
  const auto tintedRows = [](const platform::report::PageModel& model) {
    // The band backgrounds in order of the rows they lie behind.
    std::vector<double> tops;
    for (const auto& item : model.pages[0].items)
      if (item.kind == ItemKind::BandBackground) tops.push_back(item.rect.top());
    std::vector<bool> out;
    for (const auto* row : model.pages[0].findAll("txtden_no"))
      out.push_back(std::find(tops.begin(), tops.end(), row->rect.top()) != tops.end());
    return out;
  };
  RegisterReport report;
  // Three rows leave the count odd, so the second print of the same object starts untinted; a new
  // object starts tinted again.
  EXPECT_EQ(tintedRows(runYear(report, 2024, false).model), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(tintedRows(runYear(report, 2024, false).model), (std::vector<bool>{false, true, false}));
  RegisterReport fresh;
  EXPECT_EQ(tintedRows(runYear(fresh, 2024, false).model), (std::vector<bool>{true, false, true}));
}

// Kobutu_Top is read as 720, the unreadable Kobutu_Left gives 500 and is listed in badSettings,
// and orientation 2 means landscape.
TEST_F(RegisterReportTest, PageSetupFromKobutuWithSetupsValueForABadOne) {
  setIni("Kobutu_Top", "720");
  setIni("Kobutu_Left", "abc");
  setIni("Kobutu_Orientation", "2");
  addRegisterRow("000001", "2024/01/05");
  RegisterReport report;
  const auto run = runYear(report, 2024, false);
  EXPECT_EQ(run.model.setup.topTwips, 720);
  EXPECT_EQ(run.model.setup.leftTwips, 500);
  EXPECT_TRUE(run.badSettings.contains("Kobutu_Left"));
  EXPECT_TRUE(run.model.setup.landscape());
}

TEST_F(RegisterReportTest, PdfReadsBackAsAFinishedRegister) {
  // Forty rows in March, with i%28+1 as the day (2 to 28, then 1 on), and the third row deleted;
  // with deleted rows included the report must fill more than one page.
  for (int i = 1; i <= 40; ++i)
    addRegisterRow(QStringLiteral("%1").arg(i, 6, 10, QChar('0')), QStringLiteral("2024/03/%1").arg(i % 28 + 1, 2, 10, QChar('0')),
                   {{"t4_1", "山田　太郎"}, {"t4_2", "東京都港区芝公園１－２－３"}, {"t4_6", "運転免許書"},
                    {"t4_3", "45"}, {"t4_4", "会社員"}, {"t4_11", "白　セダン"}, {"a_del", i == 3 ? 1 : 0}});
  RegisterReport report;
  const auto run = runYear(report, 2024, true);
  ASSERT_GT(run.model.pageCount(), 1);
  // Each phrase is searched for with its ASCII and full-width spaces removed, so spacing such as
  // in 古 物 台 帳 does not decide the match.
  const QString text = pdfText(run.model, "古物一覧");
  for (const char* expected : {"古 物 台 帳", "株式会社　サンプル自動車", "2024年1月1日", "2024年12月31日",
                               "2025年6月30日", "品 目", "1,250,000", "K000040", "運転免許書"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected).remove(QRegularExpression(QStringLiteral("[\\s　]"))))) << expected;
  // The footer gives page one of the total, e.g. 1／3ページ for three pages; on failure the text's
  // first 300 characters are printed.
  EXPECT_TRUE(text.contains(QStringLiteral("1／%1ページ").arg(run.model.pageCount()))) << text.left(300).toStdString();
}
