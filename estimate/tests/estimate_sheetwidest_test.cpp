// Both estimate sheets print the widest slip whole and readable: every
// amount at the edge of the range, either sign, and every text of the slip
// and of its option lines as long as its column holds.
#include "estimateprint_fixture.h"
#include "testsupport/printedtexts.h"

namespace slips::testing {
namespace {

// Counts and months keep the sample's: their boxes take two or three digits.
const QStringList kCounts = {"tax", "t4_3", "t6_1", "t6_4", "t6_5", "t10_3", "t10_5", "t10_7", "t10_9", "pic_suu"};

class EstimateWidestTest : public EstimatePrintFixture {};

TEST_F(EstimateWidestTest, TheWidestSlipPrintsWholeAndReadable) {
  const qint64 amounts[] = {999999999, -999999999};
  const EstimateSheet sheets[] = {EstimateSheet::TaxIncluded, EstimateSheet::TaxSeparate};
  for (const qint64 amount : amounts) {
    db.execute("DELETE FROM mit_tmp");
    schema::fixtures::addRow(db, "mit_tmp", schema::fixtures::widestValues("mit_tmp", sampleSlip(), amount, kCounts));
    db.execute("DELETE FROM mit_t_op1");
    db.execute("DELETE FROM mit_t_op2");
    for (const char* table : {"mit_t_op1", "mit_t_op2"})
      for (int n = 0; n < 2; ++n) addOption(table, testsupport::widestText(18), amount);
    for (const EstimateSheet sheet : sheets) {
      QString what = sheetName(sheet) + " " + QString::number(amount);
      SCOPED_TRACE(what.toStdString());
      const platform::report::PageModel model = page(sheet);
      ASSERT_FALSE(model.pages.empty());
      testsupport::expectWholeAndReadable(model, "estimate-" + what.replace(' ', '_'));
    }
  }
}

}  // namespace
}  // namespace slips::testing
