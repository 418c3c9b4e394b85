#pragma once
// A main database for the list reports: the ini rows they read, a fixed
// today, rows of any table, and the PDF of a run read back as text.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "common/dbconn.h"
#include "common/tests/maindb_fixture.h"
#include "platform/clock.h"
#include "platform/report/output.h"
#include "platform/report/sheet.h"
#include "platform/report/sheetoutput.h"
#include "schema/fixtures.h"
#include "testsupport/testsupport.h"

namespace liststest {

using schema::fixtures::Values;

inline const QDate kToday(2025, 6, 30);

// Keeps the sheets a screen would show in the preview.
struct RecordingOutput : platform::report::SheetOutput {
  bool choosePrinter() override { return true; }
  void preview(const platform::report::PageModel& model) override { shown.push_back(model); }
  platform::report::PrintOutcome print(const platform::report::PageModel&) override {
    return platform::report::PrintOutcome::Printed;
  }
  std::vector<platform::report::PageModel> shown;
};

class ListsTest : public maindbtest::MainDbTest {
 protected:
  ListsTest() : MainDbTest(kToday) {}

  void SetUp() override {
    MainDbTest::SetUp();
    setIni("MyCompany_MyName", "株式会社　サンプル自動車");
    setIni("System_Print", "?");
  }
  platform::report::SettingsReader settings() {
    return [this](const QString& key) { return ini(key); };
  }

  // The texts of the items of that name on every page, in order.
  static QStringList texts(const platform::report::PageModel& model, const QString& name) {
    QStringList out;
    for (const auto& page : model.pages)
      for (const auto* item : page.findAll(name)) out << item->text;
    return out;
  }

  // The run as PDF (kept in DOLKA_SHEET_OUT when set), read back by
  // pdftotext without its blanks (either width may read back as either).
  static QString pdfText(const platform::report::PageModel& model, const QString& name) {
    const QString pdf = testsupport::testFolder() + "/" + name + ".pdf";
    EXPECT_TRUE(platform::report::writePdf(model, pdf));
    const QString keep = qEnvironmentVariable("DOLKA_SHEET_OUT");
    if (!keep.isEmpty()) {
      QFile::remove(keep + "/" + name + ".pdf");
      QFile::copy(pdf, keep + "/" + name + ".pdf");
    }
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("[\\s　]")));
  }
};

}  // namespace liststest
