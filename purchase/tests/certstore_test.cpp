/*
 * Tests for reading and storing vehicle certificates. Daf turns era, year, month and day parts
 * into a western date, and CarNoF strips blanks from a plate number. certificateRows maps the
 * columns of a certificate file into ecar and e2car row maps, adds derived values and raises
 * CertificateValueMissing for required columns. storeCertificate writes those rows to the
 * database. The fixture builds the file from ordered name/value pairs and passes a fixed date;
 * each test reads the results back with single-value queries.
 */
#include "purchase/certstore.h"

#include "platform/dberror.h"
#include "purchase/tests/certificates.h"
#include "purchase/tests/regfixture.h"

using namespace purchase;
using namespace purchasetest;

namespace {

// Names and values are filled in parallel, in the order of the pairs, so index i of one list
// belongs to index i of the other.
CertificateCsv csvFrom(const Columns& columns) {
  CertificateCsv csv;
  for (const auto& [name, value] : columns) {
    csv.names << name;
    csv.values << value;
  }
  return csv;
}

class CertificateStoreTest : public PurchaseTest {
 protected:
  // The fixed date, not any date column in the file, becomes eda: the rows test expects
  // 2024/03/15, and the store test keeps it even when the file carries its own eda.
  CertificateRows rows(const Columns& columns) { return certificateRows(csvFrom(columns), QDate(2024, 3, 15)); }
  QVariant stored(const QString& table, const QString& column) {
    // No WHERE clause: the answer only means something while the table holds one row, which is why
    // the tests check count first.
    return common::YotDb().scalar("SELECT " + platform::quoteName(column) + " FROM " + platform::quoteName(table));
  }
  int count(const QString& table) {
    return common::YotDb().scalar("SELECT count(*) FROM " + platform::quoteName(table)).toInt();
  }
};

}  // namespace

TEST(CertificateRules, DafAssemblesEraDates) {
  struct Case {
    const char *era, *year, *month, *day, *expected;
  };
  // Valid parts become a western date, for example 平成 31/4/30 → 2019/04/30 and 昭和 64/1/7 →
  // 1989/01/07, and leading zeros are accepted. An empty part, an unknown era, a day the month
  // lacks, month 13 or a non-digit year each give an empty string.
  const Case cases[] = {
      {"令和", "1", "5", "1", "2019/05/01"},   {"平成", "31", "4", "30", "2019/04/30"},
      {"昭和", "64", "1", "7", "1989/01/07"},  {"令和", "6", "3", "5", "2024/03/05"},
      {"昭和", "63", "1", "7", "1988/01/07"},  {"大正", "15", "12", "24", "1926/12/24"},
      {"明治", "45", "7", "29", "1912/07/29"}, {"令和", "06", "03", "05", "2024/03/05"},
      {"", "6", "3", "5", ""},                 {"令和", "", "3", "5", ""},
      {"令和", "6", "", "5", ""},              {"令和", "6", "3", "", ""},
      {"天平", "6", "3", "5", ""},             {"令和", "6", "2", "30", ""},
      {"令和", "6", "13", "1", ""},            {"令和", "x", "3", "5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.era) + c.year + "/" + c.month + "/" + c.day);
    EXPECT_EQ(Daf(QString::fromUtf8(c.era), c.year, c.month, c.day), QString::fromUtf8(c.expected));
  }
}

TEST(CertificateRules, CarNoFDropsEveryBlankAtAnyLength) {
  // Both the full-width space and the ASCII spaces go.
  EXPECT_EQ(CarNoF("品川　３３０ ね 1234"), "品川３３０ね1234");
  // Each of the 100 repeats is three characters, one kana and two blanks, so only the 100 kana
  // remain.
  const QString longNumber = QString("あ 　").repeated(100);  // 300 characters
  EXPECT_EQ(CarNoF(longNumber), QString("あ").repeated(100));
}

TEST_F(CertificateStoreTest, RowsTakeTheCertificateAndTheDerivedValues) {
  // The plate reaches ecar through CarNoF, the era date parts come out as the …A dates, and the
  // two-dimension code column appears only in e2car, which also gets the plate.
  const CertificateRows r = rows(registeredCar());
  EXPECT_EQ(r.ecar.value("ena"), "品川３３０ね1234");
  EXPECT_EQ(r.ecar.value("eco"), "123450001");
  EXPECT_EQ(r.ecar.value("eda"), "2024/03/15");
  EXPECT_EQ(r.ecar.value("euna"), "山田　太郎");  // the user shown as ＊＊＊
  EXPECT_EQ(r.ecar.value("GrantdateA"), "2024/03/05");
  EXPECT_EQ(r.ecar.value("ReggrantdateA"), "2019/04/30");
  EXPECT_EQ(r.ecar.value("ApplicationDateA"), "2019/05/01");
  EXPECT_EQ(r.ecar.value("ValidPeriodExpirdateA"), "2026/03/04");
  EXPECT_TRUE(r.ecar.value("Maxloadage").isNull());  // empty stays Null
  EXPECT_FALSE(r.ecar.contains("TwodimensionCodeInfoModelSpecifyNoClassifyAroundNo"));
  EXPECT_EQ(r.e2car.value("TwodimensionCodeInfoModelSpecifyNoClassifyAroundNo"), "123450001");
  EXPECT_EQ(r.e2car.value("RegistCarLightCar"), "1");
  EXPECT_EQ(r.e2car.value("ena"), "品川３３０ね1234");

  // An empty low-level user name leaves euna null, and a non-empty one passes through unchanged.
  EXPECT_EQ(rows(with(registeredCar(), "UsernameLowLevelChar", "")).ecar.value("euna"), QVariant());
  EXPECT_EQ(rows(with(registeredCar(), "UsernameLowLevelChar", "鈴木")).ecar.value("euna"), "鈴木");
  // An empty part of an optional era date leaves the derived date null instead of raising, unlike
  // the required columns below.
  EXPECT_TRUE(rows(with(registeredCar(), "ReggrantdateD", "")).ecar.value("ReggrantdateA").isNull());
}

TEST_F(CertificateStoreTest, ValuesTheSystemReliesOnAreRequired) {
  // Emptying any one of these raises CertificateValueMissing, which carries the column's name and
  // number 94. ADD_FAILURE catches the case where nothing is thrown.
  for (const char* column : {"EntryNoCarNo", "GrantdateD", "ElectCertPublishdateE", "ValidPeriodExpirdateY"}) {
    SCOPED_TRACE(column);
    try {
      rows(with(registeredCar(), column, ""));
      ADD_FAILURE() << "accepted";
    } catch (const CertificateValueMissing& e) {
      EXPECT_EQ(e.column, column);
      EXPECT_EQ(e.number(), 94);
    }
  }
}

TEST_F(CertificateStoreTest, NamesFromTheFileAreKeptAsNamesAndNeverNameAColumn) {
  const QString evil = "x\"; DROP TABLE ecar; --";
  Columns c = registeredCar();
  c.push_back({evil, "v1"});
  c.push_back({"TwodimensionExtra", "v2"});
  c.push_back({"twodimensionCodeInfoModelSpecifyNoClassifyAroundNo", "v3"});
  c.push_back({"carname", "v4"});  // another case: not the CarName column
  c.push_back({"eda", "1999/01/01"});
  // Names that exactly match no column, with case counting, go to ecar_etc as table/name/value
  // rows. An unknown name starting "Twodimension" is filed under e2car. The file's eda lands there
  // too, so the derived eda is not overwritten.
  storeCertificate(common::YotDb(), rows(c));

  EXPECT_EQ(count("ecar"), 1);
  EXPECT_EQ(stored("ecar", "CarName"), "トヨタ");
  EXPECT_EQ(stored("ecar", "eda"), "2024/03/15");
  // Ordering by id gives insertion order, and the first row, NoteInfo, comes from registeredCar
  // itself.
  platform::Recordset rs = common::YotDb().snapshot("SELECT tbl, na, val FROM ecar_etc ORDER BY id");
  QStringList seen;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    seen << rs.text("tbl") + ":" + rs.text("na") + "=" + rs.text("val");
  EXPECT_EQ(seen, QStringList({"ecar:NoteInfo=備考", "ecar:" + evil + "=v1", "e2car:TwodimensionExtra=v2",
                               "ecar:twodimensionCodeInfoModelSpecifyNoClassifyAroundNo=v3", "ecar:carname=v4",
                               "ecar:eda=1999/01/01"}));
}

TEST_F(CertificateStoreTest, AFailedStoreLeavesThePreviousCertificate) {
  storeCertificate(common::YotDb(), rows(registeredCar()));
  // A value longer than its column fails in the middle of the store.
  const CertificateRows tooLong = rows(with(with(lightCar(), "CarName", QString("長").repeated(300)), "Extra", "x"));
  // errorOf runs the store and returns the database error number it raised.
  EXPECT_EQ(testsupport::errorOf([&] { storeCertificate(common::YotDb(), tooLong); }), 3163);
  EXPECT_EQ(count("ecar"), 1);
  EXPECT_EQ(count("e2car"), 1);
  EXPECT_EQ(stored("ecar", "CarName"), "トヨタ");
  EXPECT_EQ(stored("ecar", "RegistCarLightCar"), "1");
  EXPECT_EQ(count("ecar_etc"), 1);
}

// With ecar_etc dropped, the first store recreates it. Two stores leave one row, so each store
// replaces the previous further columns, and storedCertificate reads back the last certificate.
TEST_F(CertificateStoreTest, AnOlderScheduleDatabaseGetsTheTableOfFurtherColumns) {
  common::YotDb().execute("DROP TABLE ecar_etc");
  storeCertificate(common::YotDb(), rows(registeredCar()));
  storeCertificate(common::YotDb(), rows(lightCar()));
  EXPECT_EQ(count("ecar_etc"), 1);
  EXPECT_EQ(stored("e2car", "RegistCarLightCar"), "02");
  EXPECT_EQ(storedCertificate(common::YotDb()).value("ena"), "練馬580あ12-34");
}
