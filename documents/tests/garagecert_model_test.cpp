// The certificate's fields without widgets: New and its settings, the era
// box, the land status, the vehicle taken over and the sheet counts.
#include <gtest/gtest.h>

#include "documents/garagecert_model.h"
#include "garagecertfixture.h"

using namespace documents;
using namespace garagecerttest;
using testsupport::msgBoxes;

namespace {

// gtest builds a new fixture per test, so each test starts from a fresh model.
class GarageCertModelTest : public GarageCertTest {
 protected:
  GarageCertModel model;
};

}  // namespace

// Only the exact text "True" turns the era on: it gives "6" where the others give "2024" and ticks
// Check5 and Check6. Lowercase "true" counts as off. Both forms get the same date.
TEST_F(GarageCertModelTest, NewDatesTheFormsInTheEraTheSettingAsks) {
  const struct {
    const char* wareki;
    const char* year;
    bool ticked;
  } cases[] = {{"True", "6", true}, {"False", "2024", false}, {"", "2024", false}, {"true", "2024", false}};
  for (const auto& c : cases) {
    setIni("Satei_Wareki", c.wareki);
    model.newCertificate();
    for (const char* year : {"Text11", "Text61"}) EXPECT_EQ(model.text(year), c.year) << c.wareki;
    for (const char* month : {"Text12", "Text62"}) EXPECT_EQ(model.text(month), "05");
    for (const char* day : {"Text13", "Text63"}) EXPECT_EQ(model.text(day), "03");
    EXPECT_EQ(model.checked("Check5"), c.ticked);
    EXPECT_EQ(model.checked("Check6"), c.ticked);
  }
}

// New clears the typed boxes and resets both sheet boxes to "1". It fills Text10 and Text60 and
// joins the two contact settings with CR LF into Text22.
TEST_F(GarageCertModelTest, NewEmptiesTheFieldsAndTakesPoliceContactsAndSheetBoxes) {
  for (const char* box : {"Text1", "Text9", "Text15", "Text51", "Text73", "Combo1", "Combo2"})
    model.setText(box, "古い値");
  model.setText("Combo3", "3");
  model.setChecked("Check2", true);
  model.setChecked("Check3", true);
  setIni("Satei_Contact1", "担当：山田");
  setIni("Satei_Contact2", "03-1234-5678");
  model.newCertificate();
  for (const char* box : {"Text1", "Text9", "Text15", "Text51", "Text73", "Combo1", "Combo2"})
    EXPECT_EQ(model.text(box), "") << box;
  EXPECT_EQ(model.text("Text10"), "新宿");
  EXPECT_EQ(model.text("Text60"), "新宿");
  EXPECT_EQ(model.text("Combo3"), "1");
  EXPECT_EQ(model.text("Combo4"), "1");
  EXPECT_EQ(model.text("Text22"), "担当：山田\r\n03-1234-5678");
  // The land-status boxes are the clerk's: New leaves them.
  EXPECT_TRUE(model.checked("Check2"));
  EXPECT_TRUE(model.checked("Check3"));

  // Text72 is a copy taken at New.
  EXPECT_EQ(model.text("Text72"), model.text("Text22"));
  model.setText("Text22", "変更");
  EXPECT_EQ(model.text("Text72"), "担当：山田\r\n03-1234-5678");
}

// Lines are taken up to the first empty one and joined with CR LF. For {"A","","C","D"} only "A"
// comes through, and an empty first line gives "".
TEST_F(GarageCertModelTest, ContactLinesStopAtTheFirstEmptyOne) {
  const struct {
    QStringList lines;
    QString joined;
  } cases[] = {
      {{"A", "", "C", "D"}, "A"},
      {{"", "B", "C", "D"}, ""},
      {{"A", "B", "C", "D"}, "A\r\nB\r\nC\r\nD"},
      {{"A", "B", "", ""}, "A\r\nB"},
  };
  for (const auto& c : cases) EXPECT_EQ(contactLines(c.lines), c.joined) << c.lines.join("|").toStdString();
}

// Empty, "0" and "abc" fall back to 4 sheets. Any other value is shown as typed, but of these
// cases only "6" and "255" allow a continuous print; "-2", "256" and "0.4" do not.
TEST_F(GarageCertModelTest, SheetCountsFromTheSettings) {
  const struct {
    const char* value;
    const char* count;
    bool continuous;  // a continuous print may start
  } cases[] = {{"", "4", true},    {"0", "4", true},   {"abc", "4", true},  {"6", "6", true},
               {"-2", "-2", false}, {"255", "255", true}, {"256", "256", false}, {"0.4", "0.4", false}};
  for (const auto& c : cases) {
    setIni("Satei_PSuu", c.value);
    setIni("Satei_P2Suu", c.value);
    model.newCertificate();
    EXPECT_EQ(model.text("Label62"), c.count) << c.value;
    EXPECT_EQ(model.continuousSheets(CertForm::Application).valid(), c.continuous) << c.value;
  }
  // Only the notification's setting is emptied here, and its count falls back to 3.
  setIni("Satei_P2Suu", "");
  model.newCertificate();
  EXPECT_EQ(model.text("Label63"), "3");
  EXPECT_EQ(model.continuousSheets(CertForm::Notification).sheets, 3);
}

// A ticked era box turns 2024 into "6", and unticking turns it back. "5" becomes "-2013", which
// comes back as "0005", padded to four digits. An empty or non-numeric year is left as it was.
TEST_F(GarageCertModelTest, EraBoxTurnsTheYearBothWaysAndLeavesNoYearAlone) {
  const struct {
    const char* year;
    const char* eraYear;
    const char* back;
  } cases[] = {{"2024", "6", "2024"}, {"5", "-2013", "0005"}, {"", "", ""}, {"abc", "abc", "abc"}};
  for (const auto& c : cases) {
    for (CertForm form : {CertForm::Application, CertForm::Notification}) {
      const CertPage& page = certPage(form);
      model.setText(page.year, c.year);
      model.setChecked(page.eraBox, true);
      model.eraClicked(form);
      EXPECT_EQ(model.text(page.year), c.eraYear) << c.year;
      model.setChecked(page.eraBox, false);
      model.eraClicked(form);
      EXPECT_EQ(model.text(page.year), c.back) << c.year;
    }
  }
}

// For each form, ticking one land box clears the other. Unticking the ticked one leaves neither
// ticked.
TEST_F(GarageCertModelTest, LandStatusKeepsAtMostOneTicked) {
  for (CertForm form : {CertForm::Application, CertForm::Notification}) {
    const CertPage& page = certPage(form);
    model.setChecked(page.ownLand, true);
    model.landStatusClicked(page.ownLand);
    model.setChecked(page.otherLand, true);
    model.landStatusClicked(page.otherLand);
    EXPECT_FALSE(model.checked(page.ownLand));
    model.setChecked(page.ownLand, true);
    model.landStatusClicked(page.ownLand);
    EXPECT_FALSE(model.checked(page.otherLand));
    model.setChecked(page.ownLand, false);
    model.landStatusClicked(page.ownLand);
    EXPECT_FALSE(model.checked(page.ownLand) || model.checked(page.otherLand));
  }
  // The other form's boxes are not touched.
  model.setChecked("Check3", true);
  model.setChecked("Check2", true);
  model.landStatusClicked("Check2");
  EXPECT_TRUE(model.checked("Check3"));
}

// The first code holds an apostrophe, yet the lookup still finds it. A length of 0 gives an empty
// field, and 1695 comes out as "1,695".
TEST_F(GarageCertModelTest, VehicleFillsBothFormsAndAMissingCodeChangesNothing) {
  addVehicle({{"co", "V'01"}, {"meika", "トヨタ"}, {"syamei", "カローラ"}, {"katasiki", "DBA-NZE161G"},
              {"syano", "NZE161-1234567"}, {"nagasa", 0}, {"haba", 1695}, {"takasa", 1234},
              {"honkyo", "東京都新宿区"}, {"hokan", "月極駐車場"}});
  addVehicle({{"co", "V02"}, {"meika", QVariant()}, {"nagasa", QVariant()}});
  model.newCertificate();
  model.setText("Text20", "品川 300 さ 12-34");
  ASSERT_TRUE(model.takeVehicle(sister, "V'01"));
  const struct {
    const char* application;
    const char* notification;
    QString value;
  } cases[] = {{"Text1", nullptr, "トヨタ"},          {"Text2", "Text52", "DBA-NZE161G"},
               {"Text3", "Text53", "NZE161-1234567"}, {"Text4", "Text54", ""},
               {"Text5", "Text55", "1,695"},          {"Text6", "Text56", "1,234"},
               {"Text7", "Text57", "東京都新宿区"},   {"Text8", "Text58", "月極駐車場"}};
  // Text1 has no twin on the notification; every other value goes to both forms.
  for (const auto& c : cases) {
    EXPECT_EQ(model.text(c.application), c.value) << c.application;
    if (c.notification) {
      EXPECT_EQ(model.text(c.notification), c.value) << c.notification;
    }
  }
  // The notification's vehicle box joins maker and name with CR LF. Text20 keeps the number typed
  // before the lookup.
  EXPECT_EQ(model.text("Text51"), "トヨタ\r\nカローラ");
  EXPECT_EQ(model.text("Text20"), "品川 300 さ 12-34");  // not the vehicle's

  // Missing values give empty fields.
  ASSERT_TRUE(model.takeVehicle(sister, "V02"));
  EXPECT_EQ(model.text("Text1"), "");
  EXPECT_EQ(model.text("Text4"), "");
  EXPECT_EQ(model.text("Text51"), "\r\n");

  model.setText("Text1", "手入力");
  // An unknown code returns false with one message and leaves the typed Text1 alone.
  EXPECT_FALSE(model.takeVehicle(sister, "NONE"));
  EXPECT_EQ(msgBoxes().texts(), QStringList{"指定車両がありません。"});
  EXPECT_EQ(model.text("Text1"), "手入力");
}

// In a multi-line field, a lone LF and CR LF both come out as CR LF.
TEST_F(GarageCertModelTest, MultiLineFieldsKeepTheirLinesAsCrLf) {
  model.setText("Text15", "東京都\n新宿区\r\n西新宿");
  EXPECT_EQ(model.text("Text15"), "東京都\r\n新宿区\r\n西新宿");
  model.setText("Text14", "160\n0023");  // not a multi-line field: as given
  EXPECT_EQ(model.text("Text14"), "160\n0023");
}
