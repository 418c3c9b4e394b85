// The contract and the certificates printed while another program holds the
// database so that not even a read gets through: the first setting that
// does not read is the one box, and nothing is shown or printed.
#include <gtest/gtest.h>

#include <functional>

#include "documents/buybackrecord.h"
#include "documents/buybacksheet.h"
#include "documents/garagecert_model.h"
#include "documents/garagecert_sheets.h"
#include "garagecertfixture.h"
#include "testsupport/heldwritelock.h"

using namespace documents;
using namespace garagecerttest;
using testsupport::msgBoxes;

namespace {

// The certificates' world with the contract's settings as setup leaves them.
class HeldPrintTest : public GarageCertTest {
 protected:
  void SetUp() override {
    GarageCertTest::SetUp();
    const std::pair<const char*, const char*> contract[] = {
        {"System_Print", "?"}, {"Kaitori_ADenNo", "800001"}, {"Kaitori_Top", "400"}, {"Kaitori_Left", "500"},
        {"Kaitori_Righ", "500"}, {"Kaitori_Bottom", "400"}, {"Kaitori_Copies", "1"}, {"Kaitori_Zoom", "-1"},
        {"Kaitori_Color", "2"}, {"Kaitori_Orientation", "2"}};
    for (const auto& [key, value] : contract) setIni(key, value);
  }
};

}  // namespace

TEST_F(HeldPrintTest, IsToldOnceAndNothingGoesOutUntilTheDatabaseIsFree) {
  BuyBackRecord contract{db};
  contract.Kaitori_New_p();
  BuyBackSheet buyBack;
  GarageCertModel certificate;
  certificate.newCertificate();
  const struct {
    const char* print;
    std::function<bool(RecordingOutput&)> press;  // true: the sheet went out
  } prints[] = {
      {"the buy-back contract",
       [&](RecordingOutput& out) {
         buyBack.show(contract, out);
         return !out.previews.empty();
       }},
      {"the certificate's preview",
       [&](RecordingOutput& out) {
         previewCertificate(CertForm::Application, certificate, out);
         return !out.previews.empty();
       }},
      {"the certificate printed at once",
       [&](RecordingOutput& out) { return printCertificate(CertForm::Notification, certificate, out); }},
  };
  for (const auto& p : prints) {
    SCOPED_TRACE(p.print);
    RecordingOutput output;
    testsupport::HeldWriteLock holding(data + "/dolka5.mdb", testsupport::HeldWriteLock::Blocks::ReadersToo);
    msgBoxes().reset();
    EXPECT_FALSE(p.press(output));
    ASSERT_EQ(msgBoxes().calls().size(), 1u) << msgBoxes().texts().join(" / ").toStdString();
    EXPECT_EQ(msgBoxes().calls()[0].title, "DBGetF ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_TRUE(output.previews.empty());
    EXPECT_TRUE(output.printed.empty());

    // The next press, once the other program has let go, goes out.
    holding.release();
    msgBoxes().reset();
    EXPECT_TRUE(p.press(output));
    EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join(" / ").toStdString();
  }
}
