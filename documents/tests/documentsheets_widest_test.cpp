// The contract and the two police forms print their widest entries whole
// and readable: amounts at the edge of the range, either sign, and every
// box of the screen as long as it takes.
#include <gtest/gtest.h>


#include "buyback_fixture.h"
#include "documents/buybackrecord.h"
#include "documents/buybacksheet.h"
#include "documents/garagecert_model.h"
#include "documents/garagecert_sheets.h"
#include "garagecertfixture.h"
#include "common/ini.h"
#include "testsupport/printedtexts.h"

using testsupport::expectWholeAndReadable;

namespace {

QString full(int characters) { return testsupport::widestText(characters); }

class BuyBackWidestTest : public buybacktest::BuyBackTest {};

// The vehicle's boxes take 40 bytes (20 full-width characters), the owner's
// name and address their columns; the amounts the range, and the balance
// and the sale price work out beyond it.
TEST_F(BuyBackWidestTest, TheWidestContractPrintsWholeAndReadable) {
  for (int i = 1; i <= 7; ++i) setIni(QString("MyCompany_Company%1").arg(i), full(30));
  setIni("Tuumon_Tantousya", full(10));
  for (const qint64 amount : {999999999LL, -999999999LL}) {
    SCOPED_TRACE(amount);
    documents::BuyBackRecord contract{main};
    contract.Kaitori_New_p();
    for (int i = 1; i <= 6; ++i) contract.setText(QString("Text1(%1)").arg(i), full(20));
    for (int i = 7; i <= 12; ++i) contract.setText(QString("Text1(%1)").arg(i), QString::number(amount));
    contract.setText("Text1(12)", QString::number(amount * 3));
    contract.setText("Text4", full(12));
    contract.setText("Text5", full(30));
    contract.setText("Text2", full(200));
    documents::BuyBackSheet sheet;
    // The first year's box takes 20 characters in 1,035 twips: whole, at 5 points.
    expectWholeAndReadable(sheet.run(contract, common::iniReaderByName()).model,
                           "buyback_" + QString::number(amount), {"Label202"});
  }
}

class CertificateWidestTest : public garagecerttest::GarageCertTest {};

// The police forms' boxes have no typing limit: a long owner, address and
// place of keeping, as a register's certificate carries them.
TEST_F(CertificateWidestTest, LongEntriesPrintWholeAndReadable) {
  using documents::CertForm;
  for (const CertForm form : {CertForm::Application, CertForm::Notification}) {
    SCOPED_TRACE(int(form));
    documents::GarageCertModel model;
    model.newCertificate();
    const int offset = form == CertForm::Notification ? 50 : 0;
    // Field N takes Text(offset + N): names, numbers and addresses at full
    // length; sizes, the date, the postal code and the telephone in digits.
    const QString texts[] = {{},
                             full(20), full(20), QString(30, 'W'), "9999", "9999", "9999", full(60), full(60),
                             full(10), full(10), "99", "12", "31", "999-9999", full(60), "09999", "9999", "9999",
                             full(30), full(15), full(15), QStringList(5, full(20)).join('\n'),
                             full(60)};
    for (int n = 1; n <= (form == CertForm::Notification ? 23 : 22); ++n)
      model.setText(QString("Text%1").arg(offset + n), texts[n]);
    model.setText("Combo3", "1");
    expectWholeAndReadable(documents::runCertificate(form, model, common::iniReaderByName()).model,
                           QString("certificate_%1").arg(int(form)));
  }
}

}  // namespace
