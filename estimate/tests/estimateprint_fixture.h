/*
 * Builds a fresh main database for each test, fills its ini table with setup's estimate settings,
 * and lets a test write one work row in mit_tmp plus option lines in mit_t_op1 and mit_t_op2. A
 * test then runs a print job for one sheet. SetUp must run before any job. It resets the database
 * module and points MainDb and PicPath at a per-test folder, which is where the job reads
 * settings, slip and pictures. page() prepares a job, gives it the fixture's pic and tmp folders,
 * and returns the page model of one copy. RecordingOutput implements the sheet output by
 * recording. It counts printer dialogs and print calls, can fail a chosen print call, and keeps
 * each previewed or printed copy with its title and whether the total-tax item printed.
 */
#pragma once
// A main database with an estimate in its work tables and the settings the
// sheets read, as setup writes them; and an output that records the copies
// instead of previewing or printing them.
#include <gtest/gtest.h>

#include <QDir>

#include <vector>

#include "common/dbconn.h"
#include "platform/report/pagemodel.h"
#include "schema/fixtures.h"
#include "estimate/estimateprint.h"
#include "estimate/estimateprint_layout.h"
#include "testsupport/testsupport.h"

namespace slips::testing {

using Values = schema::fixtures::Values;

// The settings the estimate print reads, with setup's values.
inline Values setupSettings() {
  // Every value is written as a string into ini_na under its key by setSetting. The margins read
  // back as 200 twips. Tests that change a key write this whole list again first, so one case's
  // change does not carry into the next.
  return {
      {"System_Print", "?"},
      {"Mitumori_Top", "200"},
      {"Mitumori_Left", "200"},
      {"Mitumori_Righ", "200"},
      {"Mitumori_Bottom", "200"},
      {"Mitumori_Orientation", "2"},
      {"Mitumori_Color", "2"},
      {"Mitumori_Copies", "1"},
      {"Mitumori_Zoom", "-1"},
      {"Mitumori_Sama", "True"},
      {"Mitumori_MPrint", "False"},
      {"Mitumori_TitleNa", "商　談　メ　モ"},
      {"Mitumori_TitleNa1", "商　談　メ　モ"},
      {"Mitumori_TitleNa2", "見　　積　　書"},
      {"Mitumori_TitleNa3", "見　積　書（控）"},
      {"Mitumori_TitleNa4", "仮　受　注　書"},
      {"Mitumori_TitleCh2", "False"},
      {"Mitumori_TitleCh3", "False"},
      {"Mitumori_TitleCh4", "False"},
      {"Mitumori_PrintDialog", "False"},
      {"Mitumori_PrintPreview", "True"},
      {"System_bg", "0"},
      {"Mitumori_Tax_LColor", "14876413"},
      {"Mitumori_Tax_HColor", "12632256"},
      {"Mitumori_LColor", "14876413"},
      {"Mitumori_HColor", "1749433"},
      {"System_Nebiki_Na", "            値引き　▲   "},
      {"MyCompany_Company1", "〒123-4567"},
      {"MyCompany_Company2", "東京都港区芝公園１－２－３"},
      {"MyCompany_Company3", "ドルカビル２階"},
      {"MyCompany_Company4", "株式会社　サンプル自動車"},
      {"MyCompany_Company5", "代表取締役　見本　太郎"},
      {"MyCompany_Company6", "TEL 03-1234-5678"},
      {"MyCompany_Company7", "FAX 03-1234-5679"},
  };
}

// A slip of rate 0.1: body 1,100,000, discount 55,000, two accessories and
// one special equipment, fees, a trade-in and a payment plan.
inline Values sampleSlip() {
  // Keys are mit_tmp columns. den_no 000123 is the same den_no that addOption writes. Amounts are
  // tax included: t5_1 1,100,000 less t5_2 55,000 gives t5_3 1,045,000. At rate 0.1 the
  // tax-separate sheet shows them as 1,000,000, 50,000 and 950,000.
  return {
      {"den_no", "000123"}, {"mdate", "2024/04/15"}, {"tax", 0.1},
      {"t3_2", "山田　太郎"}, {"t3_4", "東京都港区芝公園"}, {"t3_5", "４－５－６"}, {"t3_6", "株式会社　見本商事"},
      {"t3_7", "03-1111-2222"}, {"t3_8", "03-3333-4444"}, {"t3_9", "サンプルカー"}, {"t3_10", "ＧＸ　４ＷＤ"},
      {"t3_11", "DBA-ABC123"}, {"t3_12", "パールホワイト"},
      {"t4_1", "ABC123-4567890"}, {"op1_2", 1}, {"t4_2", ""}, {"t4_3", 3}, {"t4_4", 3000}, {"t4_5", 42000},
      {"t4_6", "H30"}, {"com1", "2、納車時に実施 整備料（含む）"},
      {"t5_1", 1100000}, {"t5_2", 55000}, {"t5_3", 1045000}, {"t5_4", 66000}, {"t5_0", "コーティング"},
      {"t5_5", 33000}, {"t5_6", 158000}, {"t5_7", 1302000}, {"t5_8", 100000}, {"t5_10", 300000},
      {"l40", 1002000}, {"l58", 95000}, {"l59", 6000}, {"l60", 3000}, {"l61", 6000}, {"l62", 110000}, {"l63", 0},
      {"t14_7", "自動車税種別割"}, {"t6_1", 4}, {"t6_2", 30500}, {"t6_3", 0}, {"t6_4", 24}, {"com3", 24600},
      {"t6_5", 25}, {"t6_6", 20010}, {"t6_7", 0}, {"t6_0", ""}, {"t6_8", 0}, {"l109", 75110},
      {"t7_1", 33000}, {"t7_2", 22000}, {"t7_4", 11000}, {"t7_13", 66000},
      {"t8_1", 4100}, {"t8_2", 2800}, {"t8_4", 9990}, {"t8_8", 16890}, {"t8_5", 0},
      {"co7_1", "ナンバー代"},
      {"t9_1", "旧型セダン"}, {"t9_2", "品川300あ1234"}, {"t9_3", "E-XYZ10"}, {"t9_4", "XYZ10-123456"},
      {"t9_5", "H20"}, {"t9_7", 5000}, {"t9_8", 0}, {"t9_9", 123456}, {"t9_10", 290000}, {"t9_11", 0},
      {"t9_12", 10000},
      {"t10_1", 902000}, {"t10_3", 36}, {"t10_4", 50000}, {"t10_5", 6}, {"t10_6", 25000}, {"t10_7", 1},
      {"t10_8", 21000}, {"t10_9", 35},
      {"chk1", 1}, {"chk4", 1}, {"chk8", 1}, {"t12_6", "佐藤"},
  };
}

class EstimatePrintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset first, so a MainDb or PicPath left by an earlier test does not survive into this one.
    common::resetDbModule();
    folder = testsupport::testFolder();
    // The picture tests save image files into pic and tmp, so both folders must exist before
    // QImage::save can write there.
    QDir().mkpath(folder + "/pic");
    QDir().mkpath(folder + "/tmp");
    db = schema::fixtures::makeDatabase(folder + "/dolka5.mdb", schema::DatabaseKind::Main);
    // The print code reaches the database through MainDb, so it must point at this fixture's db
    // before any job runs.
    common::MainDb() = db;
    common::dbModule().PicPath = folder + "/pic/";
    for (const auto& [key, value] : setupSettings()) setSetting(key, value.toString());
  }
  void TearDown() override { common::resetDbModule(); }

  void setSetting(const QString& key, const QString& value) {
    // Delete then insert keeps one row per key, so a later call replaces the value instead of
    // adding a duplicate row.
    db.execute("DELETE FROM ini WHERE ini_co = ?", {key});
    schema::fixtures::addRow(db, "ini", {{"ini_co", key}, {"ini_na", value}});
  }

  // The work row: the sample slip with `changes` over it.
  void writeSlip(const Values& changes = {}) {
    // A change to a column the sample already has replaces its value in place. A column the sample
    // lacks, such as pic_print, is appended. For example, {{"t5_2", 0}} zeroes the discount and
    // leaves the rest of the sample as it is.
    Values values = sampleSlip();
    for (const auto& change : changes) {
      bool replaced = false;
      for (auto& v : values)
        if (v.first == change.first) v.second = change.second, replaced = true;
      if (!replaced) values.push_back(change);
    }
    // Clearing mit_tmp first means a second writeSlip in one test leaves one work row, not two.
    db.execute("DELETE FROM mit_tmp");
    schema::fixtures::addRow(db, "mit_tmp", values);
  }

  void addOption(const QString& table, const QString& name, const QVariant& amount) {
    // Each line carries the sample's den_no, with its name in na and its amount in kin.
    schema::fixtures::addRow(db, table, {{"den_no", "000123"}, {"na", name}, {"kin", amount}});
  }
  // Two accessories of 33,000 and 22,000 in mit_t_op1 and one special equipment line of 11,000 in
  // mit_t_op2: 66,000 in all, the sample's t5_4.
  void addSampleOptions() {
    addOption("mit_t_op1", "フロアマット", 33000);
    addOption("mit_t_op1", "ドアバイザー", 22000);
    addOption("mit_t_op2", "ナビゲーション", 11000);
  }

  EstimatePrintJob job(EstimateSheet sheet) {
    // Each call prepares a new job, and the fixture's pic and tmp folders are set on it before it
    // runs.
    EstimatePrintJob j = EstimatePrintJob::prepare(sheet);
    j.setPictureFolders(folder + "/pic/", folder + "/tmp");
    return j;
  }
  // copy selects which copy of a print is modelled; the title can differ by copy, as
  // TitleByPrintDialogCopy shows.
  platform::report::PageModel page(EstimateSheet sheet, int copy = 0) { return job(sheet).run(copy); }

  QString folder;
  platform::Database db;
};

// The text of an item on the first page; "<absent>" when it does not print.
inline QString printedText(const platform::report::PageModel& model, const QString& name) {
  // Only the first page is looked at. "<no page>" and "<absent>" let an expectation fail with a
  // readable text instead of dereferencing a null item.
  if (model.pages.empty()) return "<no page>";
  const auto* item = model.pages.front().find(name);
  return item ? item->text : QStringLiteral("<absent>");
}
inline bool prints(const platform::report::PageModel& model, const QString& name) {
  // True when the item is on the first page at all, whatever its text, including an empty one.
  return !model.pages.empty() && model.pages.front().find(name) != nullptr;
}

// Records what would be previewed and printed.
class RecordingOutput : public platform::report::SheetOutput {
 public:
  // One entry per preview or successful print: whether it was a preview, the printed title, and
  // whether the total-tax item printed, which separates the tax-separate sheet from the
  // tax-included one in these tests.
  struct Copy {
    bool previewed;
    QString title;
    bool taxSeparate;
  };
  bool choosePrinter() override {
    // Counts every dialog and answers with acceptPrinterDialog. picked remembers the answer until
    // endPrint clears it.
    ++printerDialogs;
    picked = acceptPrinterDialog;
    return acceptPrinterDialog;
  }
  void preview(const platform::report::PageModel& model) override { record(true, model); }
  platform::report::PrintOutcome print(const platform::report::PageModel& model) override {
    // printCalls counts every call, failed ones included. When the count reaches failOnPrint, that
    // call fails and records nothing. With failOnPrint at 0 no call fails, since the first call
    // already brings the count to 1.
    if (++printCalls == failOnPrint) return platform::report::PrintOutcome::Failed;
    record(false, model);
    // Kept per printed copy, so a test can check that each copy followed a printer chosen in the
    // dialog.
    onPickedPrinter.push_back(picked);
    return platform::report::PrintOutcome::Printed;
  }
  void endPrint() override { picked = false; }

  std::vector<Copy> copies;
  std::vector<platform::report::PageModel> models;
  int printerDialogs = 0;
  bool acceptPrinterDialog = true;
  int failOnPrint = 0;  // the print call (1 for the first) that fails
  int printCalls = 0;
  bool picked = false;                 // a printer was picked and not yet forgotten
  std::vector<bool> onPickedPrinter;   // per printed copy: it went to the picked printer

 private:
  void record(bool previewed, const platform::report::PageModel& model) {
    copies.push_back({previewed, printedText(model, sheetitem::Title), slips::testing::prints(model, sheetitem::TotalTax)});
    // The whole model is kept as well, so a test can inspect any item beyond the title.
    models.push_back(model);
  }
};

}  // namespace slips::testing
