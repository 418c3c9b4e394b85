/*
 * Tests CertificateImport end to end against the test databases. Each test writes a CSV file under
 * root and imports it through a CertificateHost whose callbacks record focus, car-name loads,
 * fills and the busy sign. Results are read back from the stored certificate row, from e2car and
 * ecar_etc, and from a FieldMap standing for the screen boxes. The file dialog is a function that
 * records the request, counts how often it opens and returns the chosen path or nullopt.
 */
#include "purchase/certimport.h"

#include "platform/msgbox.h"
#include "purchase/certstore.h"
#include "purchase/tests/certificates.h"
#include "purchase/tests/regfixture.h"

using namespace purchase;
using namespace purchasetest;
using testsupport::msgBoxes;

namespace {

class CertificateImportTest : public PurchaseTest {
 protected:
  // host.fields points at the fixture's own FieldMap. Assigning FieldMap() to fields later clears
  // the screen without rewiring the host.
  void SetUp() override {
    PurchaseTest::SetUp();
    host.fields = &fields;
    host.focus = [this](const QString& control) { focused = control; };
    // linkOpen reads SeibiOn at each call, so a test that sets SeibiOn changes it for every import
    // after that.
    host.linkOpen = [] { return common::dbModule().SeibiOn; };
    host.loadCarNames = [this](const QString& maker) { carNamesFor << maker; };
    host.filled = [this] { ++filledCount; };
  }

  CertificateImport import(std::optional<QString> chosen) {
    return CertificateImport(host, [this, chosen](const common::OpenFileRequest& request) {
      lastRequest = request;
      ++dialogs;
      return chosen;
    });
  }
  // This resets the recorded message boxes first, so boxes() then holds only this import's
  // messages. importFile takes the path directly and does not open the dialog.
  bool importBytes(const QByteArray& bytes) {
    msgBoxes().reset();
    return import(writeFile("cert.csv", bytes)).importFile(root + "/cert.csv");
  }
  // The stored certificate comes back as a column-to-value map, empty when nothing is stored.
  QVariantMap storedRow() { return storedCertificate(common::YotDb()); }
  // The column name is passed through quoteName because certificate column names serve as SQL
  // identifiers here.
  QVariant e2(const QString& column) {
    return common::YotDb().scalar("SELECT " + platform::quoteName(column) + " FROM e2car");
  }
  // Each entry is name=text for the boxes a certificate fills, in a fixed order, so two screens
  // compare as lists and a mismatch names the box.
  QStringList screen() const {
    QStringList out;
    for (const char* c : {"Text32", "Text33", "Text34", "Text35", "DTPicker2", "Text5", "Combo3", "Combo4",
                          "Combo5", "Combo6", "Text6", "Text7", "Text8", "Text9", "Text10", "Text11", "Text12",
                          "Text13", "Text14", "Text15", "Text16", "Text17", "Text18", "Text19", "Combo9", "Text24",
                          "Text25", "Text26", "Text27", "Text20", "Text21", "Text22", "Text23", "Text28",
                          "DTPicker3"})
      out << QString(c) + "=" + fields.text(c);
    return out;
  }

  FieldMap fields;
  CertificateHost host;
  QString focused;
  QStringList carNamesFor;
  int filledCount = 0, dialogs = 0;
  common::OpenFileRequest lastRequest;
};

}  // namespace

// Three line-end variants of the light car must store equal rows and give equal screens; the first
// case's row and screen are the reference for the other two.
TEST_F(CertificateImportTest, LineEndsAndByteOrderMarkGiveTheSameRowsAndScreen) {
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"LF", csvOf(lightCar(), "\n")},
      {"CR LF with BOM", csvOf(lightCar(), "\r\n", true)},
      {"no final line end", csvOf(lightCar(), "\r\n", false, false)},
  };
  QVariantMap firstRow;
  QStringList firstScreen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fields = FieldMap();
    ASSERT_TRUE(importBytes(c.bytes)) << boxes().join("|").toStdString();
    EXPECT_TRUE(boxes().isEmpty());
    const QVariantMap row = storedRow();
    EXPECT_EQ(row.value("RegistCarLightCar"), "02");
    EXPECT_EQ(e2("RegistCarLightCar"), "02");
    // The spaces in 練馬 580 あ 12-34 are gone on the screen.
    EXPECT_EQ(fields.text("Text32"), "練馬580あ12-34");
    EXPECT_EQ(fields.text("DTPicker2"), "2019/05/01");  // a light vehicle's ApplicationDateA
    if (firstRow.isEmpty()) {
      firstRow = row;
      firstScreen = screen();
    } else {
      EXPECT_EQ(row, firstRow);
      EXPECT_EQ(screen(), firstScreen);
    }
  }
}

TEST_F(CertificateImportTest, ARegisteredVehicleFillsTheRegistrationFields) {
  // The old texts show what is overwritten. Cap 2[5] puts 2 in Text7 and 5 in Text8, while Text10
  // keeps its 7 because the import leaves that box alone.
  fields.setText("Text8", "9");
  fields.setText("Text10", "7");
  ASSERT_TRUE(importBytes(csvOf(registeredCar())));
  // Model and CarNo come out upper case, and the registration number loses its spaces. 平成5年4月
  // becomes H05/04. DTPicker2 2019/04/30 is the registered car's Reggrantdate (平成31年4月30日), and
  // DTPicker3 2026/03/04 is its expiry date (令和8年3月4日).
  const QStringList expected = {
      "Text32=品川３３０ね1234", "Text33=12345", "Text34=0001", "Text35=トヨタ", "DTPicker2=2019/04/30",
      "Text5=H05/04", "Combo3=普通", "Combo4=乗用", "Combo5=自家用", "Combo6=箱型", "Text6=DBA-ZRR70W",
      "Text7=2", "Text8=5", "Text9=", "Text10=7", "Text11=1580", "Text12=1855", "Text13=", "Text14=ZRR70-0123456",
      "Text15=3ZR", "Text16=463", "Text17=172", "Text18=185", "Text19=1.98", "Combo9=ガソリン",
      "Text24=山田　太郎", "Text25=東京都港区芝公園４－２－８", "Text26=＊＊＊", "Text27=東京都品川区１－１",
      "Text20=880", "Text21=10", "Text22=20", "Text23=670", "Text28=東京都港区芝公園", "DTPicker3=2026/03/04"};
  EXPECT_EQ(screen(), expected);
  EXPECT_EQ(filledCount, 1);
  EXPECT_TRUE(carNamesFor.isEmpty());  // the link is closed
}

// With SeibiOn set, the car names for the maker are loaded. A light car puts FAxWgt and RAxWgt
// into Text20 and Text23, and Text21 and Text22 keep their old 111 and 222.
TEST_F(CertificateImportTest, ALightVehicleReadsItsOwnColumnsAndKeepsTheMiddleAxles) {
  fields.setText("Text21", "111");
  fields.setText("Text22", "222");
  fields.setText("Text8", "3");
  common::dbModule().SeibiOn = true;
  ASSERT_TRUE(importBytes(csvOf(with(lightCar(), "ApplicationDateD", "2"))));
  // The light car's date comes from ApplicationDate: 令和1年5月2日 is 2019/05/02. Text5 R02/11 comes
  // from Firstexamdate, not Firstregistdate.
  EXPECT_EQ(fields.text("DTPicker2"), "2019/05/02");
  EXPECT_EQ(fields.text("Text5"), "R02/11");
  EXPECT_EQ(fields.text("Text20"), "900");
  EXPECT_EQ(fields.text("Text21"), "111");
  EXPECT_EQ(fields.text("Text22"), "222");
  EXPECT_EQ(fields.text("Text23"), "680");
  EXPECT_EQ(fields.text("Text7"), "4");
  EXPECT_EQ(fields.text("Text8"), "3");  // no "[": the second box keeps its text
  EXPECT_EQ(fields.text("Text25"), "東京都港区芝公園４－２－８");
  // A light car fills Text28 from Useheadqrter; the registered car above fills it from
  // UseheadqrterChar.
  EXPECT_EQ(fields.text("Text28"), "東京都港区");
  EXPECT_EQ(carNamesFor, QStringList({"トヨタ"}));
  // A one-digit 2 is a registered vehicle.
  fields = FieldMap();
  // A 2 without the leading zero reads as registered, so DTPicker2 is the Reggrantdate again and
  // Text21 gets FrAxWgt 10.
  ASSERT_TRUE(importBytes(csvOf(with(lightCar(), "RegistCarLightCar", "2"))));
  EXPECT_EQ(fields.text("DTPicker2"), "2019/04/30");
  EXPECT_EQ(fields.text("Text21"), "10");
}

// firstYearText turns the era name into its letter and pads year and month to two digits. An era
// it has no letter for, 大正 here, gives the digits alone.
TEST_F(CertificateImportTest, FirstYearTextAndEmptyDates) {
  EXPECT_EQ(firstYearText("平成", "5", "4"), "H05/04");
  EXPECT_EQ(firstYearText("令和", "1", "12"), "R01/12");
  EXPECT_EQ(firstYearText("昭和", "60", "1"), "S60/01");
  EXPECT_EQ(firstYearText("大正", "5", "4"), "05/04");
  // An era the import cannot read in Reggrantdate empties DTPicker2 rather than leaving its old
  // 2001/01/01.
  fields.setText("DTPicker2", "2001/01/01");
  ASSERT_TRUE(importBytes(csvOf(with(registeredCar(), "ReggrantdateE", "不明"))));
  EXPECT_EQ(fields.text("DTPicker2"), "");
}

// Text in either registration box refuses the import with kCertificateBusy and focuses that box.
// The dialog is never opened.
TEST_F(CertificateImportTest, TheButtonRefusesWhileARegistrationNumberIsOnTheScreen) {
  for (const char* box : {"Text32", "Text31"}) {
    SCOPED_TRACE(box);
    fields = FieldMap();
    fields.setText(box, "品川300あ1");
    msgBoxes().reset();
    import(writeFile("cert.csv", csvOf(registeredCar()))).QR_Click();
    ASSERT_EQ(msgBoxes().calls().size(), 1u);
    EXPECT_EQ(msgBoxes().calls()[0].text, kCertificateBusy);
    EXPECT_EQ(msgBoxes().calls()[0].title, "ＱＲ確認");
    EXPECT_EQ(msgBoxes().calls()[0].icon, platform::mb::Critical);
    EXPECT_EQ(focused, box);
    EXPECT_EQ(dialogs, 0);
  }
  // After an import the number stands in Text32: a second one is refused.
  fields = FieldMap();
  import(writeFile("cert.csv", csvOf(registeredCar()))).QR_Click();
  // The first import went through the dialog, which asked for *.csv files. The second is refused,
  // and the stored row keeps the registered car's 1.
  EXPECT_EQ(lastRequest.pattern, "*.csv");
  msgBoxes().reset();
  import(writeFile("cert.csv", csvOf(lightCar()))).QR_Click();
  EXPECT_EQ(boxes(), QStringList({kCertificateBusy}));
  EXPECT_EQ(storedRow().value("RegistCarLightCar"), "1");
}

// A nullopt from the dialog stops quietly: no message, no stored row and no fill.
TEST_F(CertificateImportTest, CancellingTheDialogIsAQuietStop) {
  msgBoxes().reset();
  import(std::nullopt).QR_Click();
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_TRUE(storedRow().isEmpty());
  EXPECT_EQ(filledCount, 0);
}

// A good import is stored first, so each refused case can be checked against that row; a refusal
// must neither replace nor clear it.
TEST_F(CertificateImportTest, RefusedFilesChangeNothing) {
  ASSERT_TRUE(importBytes(csvOf(registeredCar())));
  const QVariantMap before = storedRow();
  fields = FieldMap();
  struct Case {
    const char* what;
    QByteArray bytes;
    QString message;
  };
  // mismatch drops the final CR LF and appends one field to the value line only, so the values
  // outnumber the names. unterminated chops the CR LF and the closing quote of the last value.
  QByteArray mismatch = csvOf(lightCar());
  mismatch.chop(2);
  mismatch += ",\"extra\"\r\n";
  QByteArray unterminated = csvOf(lightCar());
  unterminated.chop(3);
  // Structure faults and control characters give kCertificateMalformed. A missing or differently
  // cased EntryNoCarNo gives kCertificateNoKey. An empty required value gives the 94 message
  // naming its column, and a 256-character car name gives the length message.
  const Case cases[] = {
      {"header and value counts differ", mismatch, kCertificateMalformed},
      {"unterminated quote", unterminated, kCertificateMalformed},
      {"not UTF-8", QByteArray("\"EntryNoCarNo\"\r\n\"\x95\x69\"\r\n"), kCertificateMalformed},
      {"no EntryNoCarNo", csvOf(without(lightCar(), "EntryNoCarNo")), kCertificateNoKey},
      {"EntryNoCarNo in another case", csvOf(with(without(lightCar(), "EntryNoCarNo"), "entryNoCarNo", "x")),
       kCertificateNoKey},
      {"empty EntryNoCarNo", csvOf(with(lightCar(), "EntryNoCarNo", "")), "94\rNull の使い方が不正です。（EntryNoCarNo）"},
      {"empty GrantdateD", csvOf(with(lightCar(), "GrantdateD", "")), "94\rNull の使い方が不正です。（GrantdateD）"},
      {"a value longer than its column", csvOf(with(lightCar(), "CarName", QString("長").repeated(256))),
       "文字数が越えています"},
      // Control characters are no text: the file is refused, nothing stored.
      {"line break in the registration number", csvOf(with(lightCar(), "EntryNoCarNo", "品川\n330ね1234")),
       kCertificateMalformed},
      {"CR LF in the car name", csvOf(with(lightCar(), "CarName", "トヨタ\r\nカローラ")), kCertificateMalformed},
      {"ESC", csvOf(with(lightCar(), "CarNo", "ZRR70\x1b[2J")), kCertificateMalformed},
      {"BEL", csvOf(with(lightCar(), "Model", "DBA\a")), kCertificateMalformed},
      {"VT", csvOf(with(lightCar(), "CarName", "トヨタ\v")), kCertificateMalformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(importBytes(c.bytes));
    EXPECT_EQ(boxes(), QStringList({c.message}));
    // After each refusal the stored row is as before, and Text32 stays empty.
    EXPECT_EQ(storedRow(), before);
    EXPECT_EQ(fields.text("Text32"), "");
  }
  // The empty-value message comes under the WritP title with the exclamation icon; the missing key
  // comes under データ確認.
  importBytes(csvOf(with(lightCar(), "GrantdateD", "")));
  EXPECT_EQ(msgBoxes().calls()[0].title, "WritP ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(msgBoxes().calls()[0].icon, platform::mb::Exclamation);
  importBytes(csvOf(without(lightCar(), "EntryNoCarNo")));
  EXPECT_EQ(msgBoxes().calls()[0].title, "データ確認");
}

// A date box shows no day before 1900/01/02: a certificate date it cannot
// show leaves the box empty, and the clerk is told, rather than the record
// saving a date the screen never showed.
TEST_F(CertificateImportTest, ADateTheDateBoxCannotShowIsLeftEmptyWithTheMessage) {
  struct Case {
    Columns car;
    QString box, shown;
    QStringList messages;
  };
  // Meiji dates are built from the era and numbered from 1868. 明治1年1月25日 is 1868/01/25 and
  // 明治33年1月1日 is 1900/01/01; both fall before 1900/01/02, so the box is emptied with a message.
  // 明治33年1月2日 (1900/01/02) and 大正1年7月30日 (1912/07/30) are shown with no message.
  const Columns meiji = with(with(with(with(registeredCar(), "ReggrantdateE", "明治"), "ReggrantdateY", "1"),
                                  "ReggrantdateM", "1"),
                             "ReggrantdateD", "25");
  const Columns light1900 =
      with(with(with(with(lightCar(), "ApplicationDateE", "明治"), "ApplicationDateY", "33"), "ApplicationDateM", "1"),
           "ApplicationDateD", "1");
  const Columns expiry1900 = with(with(with(with(registeredCar(), "ValidPeriodExpirdateE", "明治"),
                                            "ValidPeriodExpirdateY", "33"),
                                       "ValidPeriodExpirdateM", "1"),
                                  "ValidPeriodExpirdateD", "2");
  const Columns taisho =
      with(with(with(with(registeredCar(), "ReggrantdateE", "大正"), "ReggrantdateY", "1"), "ReggrantdateM", "7"),
           "ReggrantdateD", "30");
  const Case cases[] = {
      {meiji, "DTPicker2", "", {"登録年月日 1868/01/25 は日付の欄に表示できないため、空欄にしました。"}},
      {light1900, "DTPicker2", "", {"登録年月日 1900/01/01 は日付の欄に表示できないため、空欄にしました。"}},
      {expiry1900, "DTPicker3", "1900/01/02", {}},
      {taisho, "DTPicker2", "1912/07/30", {}},
  };
  for (const Case& c : cases) {
    fields = FieldMap();
    // The box starts at 2001/01/01, so an empty box afterwards proves the import cleared it.
    fields.setText(c.box, "2001/01/01");
    ASSERT_TRUE(importBytes(csvOf(c.car)));
    EXPECT_EQ(fields.text(c.box), c.shown) << c.box.toStdString();
    EXPECT_EQ(boxes(), c.messages);
  }
  // The certificate row keeps the date as the file gives it.
  importBytes(csvOf(meiji));
  EXPECT_EQ(storedRow().value("ReggrantdateA").toString(), "1868/01/25");
}

// Values beyond the box limits are cut: Text32 to 12 characters, Text35 to 10 and Text14 to 30.
// One message covers all the cuts.
TEST_F(CertificateImportTest, ValuesLongerThanTheirBoxesAreCutToTheBoxWithTheMessage) {
  Columns car = registeredCar();
  car = with(car, "EntryNoCarNo", QString("品").repeated(60));
  car = with(car, "CarName", QString("ト").repeated(100));
  car = with(car, "CarNo", QString("Z").repeated(120));
  ASSERT_TRUE(importBytes(csvOf(car)));
  EXPECT_EQ(boxes(), QStringList({"最大文字数を超えました｡ "}));
  EXPECT_EQ(fields.text("Text32"), QString("品").repeated(12));
  EXPECT_EQ(fields.text("Text35"), QString("ト").repeated(10));
  EXPECT_EQ(fields.text("Text14"), QString("Z").repeated(30));
  // What fits is taken without a word.
  fields = FieldMap();
  ASSERT_TRUE(importBytes(csvOf(registeredCar())));
  EXPECT_TRUE(boxes().isEmpty());
}

// A missing file fails to read with one box under the File1_Click title and stores nothing.
TEST_F(CertificateImportTest, AFileThatCannotBeReadShowsTheBoxAndChangesNothing) {
  msgBoxes().reset();
  EXPECT_FALSE(import(std::nullopt).importFile(root + "/missing.csv"));
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "File1_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_TRUE(storedRow().isEmpty());
  msgBoxes().reset();
  // A directory named folder.csv is refused the same way as a missing file.
  QDir().mkpath(root + "/folder.csv");
  EXPECT_FALSE(import(std::nullopt).importFile(root + "/folder.csv"));
  EXPECT_EQ(msgBoxes().calls()[0].title, "File1_Click ﾌﾟﾛｼｰｼﾞｬｰ");
}

// An empty CarShape stops the fill at its step. Combo5, filled before that step, shows 自家用, and
// Text6, filled after it, keeps OLD. The certificate row is still stored, with CarShape null and
// ena set.
TEST_F(CertificateImportTest, AnEmptyRequiredValueStopsFillingAtItsStep) {
  fields.setText("Text6", "OLD");
  importBytes(csvOf(with(registeredCar(), "CarShape", "")));
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "QR_DisP ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(msgBoxes().calls()[0].text, "ＦＮＣ　電子車検証　種別 94\rNull の使い方が不正です。（CarShape）");
  EXPECT_EQ(fields.text("Combo5"), "自家用");  // filled before the failing step
  EXPECT_EQ(fields.text("Text6"), "OLD");      // after it: kept
  EXPECT_TRUE(storedRow().value("CarShape").isNull());  // the certificate stays stored
  EXPECT_EQ(storedRow().value("ena"), "品川３３０ね1234");
}

// The registered car is padded to 130 columns. ecar_etc then holds 130 - 64 = 66 rows, and
// Extra130 has id 130, its position in the file.
TEST_F(CertificateImportTest, EveryColumnOfAWideCertificateIsKept) {
  Columns c = registeredCar();
  for (int i = int(c.size()) + 1; i <= 130; ++i) c.push_back({QString("Extra%1").arg(i), QString("v%1").arg(i)});
  ASSERT_TRUE(importBytes(csvOf(c)));
  EXPECT_EQ(common::YotDb().scalar("SELECT count(*) FROM ecar_etc").toInt(), 130 - 64);
  EXPECT_EQ(common::YotDb().scalar("SELECT val FROM ecar_etc WHERE na = ?", {"Extra130"}), "v130");
  EXPECT_EQ(common::YotDb().scalar("SELECT id FROM ecar_etc WHERE na = ?", {"Extra130"}).toInt(), 130);
}

// busy records on or off together with the count of boxes shown so far. on@0 then off@0 means the
// sign goes off before any box, for a good file and for a refused one alike.
TEST_F(CertificateImportTest, TheHourglassShowsWhileReadingAndStoringAndNeverOverABox) {
  QStringList signs;
  host.busy = [&](bool on) {
    signs << QString("%1@%2").arg(on ? "on" : "off").arg(msgBoxes().calls().size());
  };
  ASSERT_TRUE(importBytes(csvOf(registeredCar())));
  EXPECT_EQ(signs, QStringList({"on@0", "off@0"}));
  signs.clear();
  EXPECT_FALSE(importBytes("not a certificate"));
  EXPECT_EQ(signs, QStringList({"on@0", "off@0"}));
  EXPECT_EQ(boxes(), QStringList({kCertificateMalformed}));
}
