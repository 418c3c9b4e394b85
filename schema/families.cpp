/*
 * Defines each table family's columns as plain data built from the column helpers. Most lists join
 * literal columns with numbered series, and the order of a list is the order in which its table
 * declares the columns. Texts given no width get the default width. A few shared parts, such as
 * the tax amounts and the equipment columns, are built once and reused by several families.
 */
#include "schema/families.h"

namespace schema::families {

using namespace columns;

// The common slip columns, in groups. Each numbered series includes both ends, so t3_1 to t3_12
// take the twelve widths listed in order, and idelfr starts at 0 unless it is set.
List slip() {
  return concat({
      // Identity, links and header.
      {text("den_no"), text("co"), text("system_no"), text("sden_no"), text("iden_no"),
       zeroDefault(integer("idelfr")), text("l70"), text("tco", 14), date("mdate"), date("date"),
       date("tdate"), date("sdate"), number("tax"), yesNo("dtax"), text("yobi1"), integer("yobi2"),
       text("t14_7")},
      // Customer and vehicle.
      textSeries("t3_", 1, {20, 30, 8, 30, 30, 30, 20, 20, 30, 30, 20, 20}),
      // Used-car data.
      {text("t4_1", 30), integer("op1_2"), text("t4_2", 18), number("t4_3"), number("t4_4"),
       number("t4_5"), text("t4_6", 6), text("t4_7", 14), date("dtp2"), date("dtp3"), text("com1")},
      // Amounts, computed figures and the picture.
      series("t5_", 1, 4, number),
      {text("t5_0", 14)},
      series("t5_", 5, 11, number),
      {number("t15"), number("l43"), number("l40")},
      series("l", 58, 63, number),
      {text("pic_print"), number("pic_suu")},
      // The stock car taken over.
      {text("na"), text("mna"), date("date42")},
      // Taxes and insurance.
      series("t6_", 1, 4, number),
      {number("com3")},
      series("t6_", 5, 7, number),
      {text("t6_0", 14), number("t6_8"), number("l109")},
      // Sale fees and recycling charges.
      series("t7_", 1, 13, number),
      series("t8_", 1, 8, number),
      textSeries("co7_", 1, {18, 18, 18, 18, 18, 18, 18, 18}),
      series("t13_", 1, 5, number),
      // Trade-in vehicle.
      textSeries("t9_", 1, {20, 15, 20, 30, 7, 10}),
      {date("dtp4")},
      series("t9_", 7, 12, number),
      {number("l38")},
      // Payment plan and required documents.
      series("t10_", 1, 9, number),
      {yesNo("Kappu")},
      series("chk", 1, 9, yesNo),
      // Insurance, staff and option totals (the sale form sets no limit on t12_5).
      {text("com2"), text("t12_5"), date("dtp5"), text("t12_6", 10), number("l71_kin"),
       number("l71_suu"), number("l72_kin"), number("l72_suu")},
      // Sale contract.
      {text("com4"), date("dtp6"), number("t11_1"), date("dtp7"), number("t11_2"),
       text("t11_3", 18), text("t11_4", 18), text("t11_5", 12), integer("fr11")},
      textSeries("t12_", 1, {18, 8, 10, 6}),
      {number("yobo3")},
  });
}

// Four columns: den_no and id, then na of up to 18 characters and the number kin.
List optionLine() { return {text("den_no"), integer("id"), text("na", 18), number("kin")}; }

// ini_na is a memo, so unlike the other two columns it gets no length check.
List settings() { return {text("ini_co"), memo("ini_na"), text("ini_mna")}; }

// taxMonthColumn(3) gives car3.
QString taxMonthColumn(int month) { return QStringLiteral("car%1").arg(month); }

// period counts from 1: period 1 names jib followed by the first entry of kPremiumPeriodMonths.
QString taxPremiumColumn(int period) { return QStringLiteral("jib%1").arg(kPremiumPeriodMonths[period - 1]); }

namespace {
// The order is car1 to car<kTaxMonths>, jyu, one jib column per premium period, jibco and then
// plain jib.
List taxAmounts() {
  List out;
  for (int m = 1; m <= kTaxMonths; ++m) out.push_back(number(taxMonthColumn(m)));
  out.push_back(number("jyu"));
  for (int p = 1; p <= kPremiumPeriods; ++p) out.push_back(number(taxPremiumColumn(p)));
  out.push_back(number("jibco"));
  out.push_back(number("jib"));
  return out;
}

// Ten integer columns, used unchanged by stock and buyBack.
List equipment() {
  List out;
  for (const char* name : {"ps", "pw", "aw", "sr", "st", "kawa", "ab", "tv", "nabi", "rsupo"})
    out.push_back(integer(name));
  return out;
}
}  // namespace

// The same amounts as slipTaxRow, without den_no.
List taxPreset() { return concat({{text("co", 5), text("na", 40)}, taxAmounts()}); }

// den_no comes first, then the preset's co, na and amounts, so a slip's row repeats a preset's
// columns.
List slipTaxRow() { return concat({{text("den_no"), text("co", 5), text("na", 40)}, taxAmounts()}); }

// delfr is a yes/no with default 0, so a new stock row holds 0 unless given a value; t1_1 to t1_5
// are texts of the default width.
List stock() {
  return concat({
      {text("den_no"), text("iden_no"), date("idate")},
      series("t1_", 1, 5, plainText),
      {text("katasiki"), text("doa"), text("taipu"), number("km"), integer("kiroku")},
      equipment(),
      {integer("jiko"), text("t2")},
      series("t3_", 1, 12, number),
      {text("ina1"), text("ina2"), text("ina3"), number("l27"), number("t51"), number("hanbai"),
       number("tax"), number("atax"), number("ktax"), text("pic_print"), number("pic_suu"),
       text("meika"), text("syonen"), date("date42"), text("gasu"), text("mna"), text("na"),
       text("syano"), zeroDefault(yesNo("delfr")), number("l57")},
  });
}

// Mostly texts; jyo1, jyo2, nagasa, haba, takasa and gyu1 to gyu9 are numbers, unlike in
// vehicleIndex.
List vehicleData() {
  return concat({
      {text("den_no"), text("katano", 5), text("ruino", 4), text("ruikata", 9), text("na"),
       date("touroku1"), text("syonen"), text("syano"), text("syubetu"), text("youto"),
       text("meika"), text("syamei"), text("suu_me"), text("jikayou"), text("syatai"),
       text("katasiki"), number("jyo1"), number("jyo2")},
      series("gyu", 1, 5, number),
      {text("engin"), number("nagasa"), number("haba"), number("takasa"), text("haiki"), text("gasu")},
      series("gyu", 6, 9, number),
      {text("syona"), text("syoadd"), text("siyouna"), text("siyouadd"), text("honkyo"),
       text("hokan"), date("date42"), memo("memo")},
  });
}

// Unlike in optionLine, na comes first and is 20 wide, and id comes last.
List repairLine() { return {text("na", 20), number("kin"), text("no1"), integer("id")}; }

// kodate is a date column, so any value written there must have the yyyy/mm/dd shape; a_del is a
// yes/no and is therefore NOT NULL DEFAULT 0.
List usedGoods() {
  return concat({
      {text("den_no"), text("iden_no"), date("idate"), text("kden_no"), date("kdate"),
       text("t1_1"), number("t2")},
      series("t4_", 1, 11, plainText),
      {text("op1"), date("kodate"), text("t6"), text("t7"), yesNo("a_del"), text("pic_print")},
  });
}

// The later t3_ series starts at t3_2 and all six of its texts are 40 wide; t1_1 to t1_7 are texts
// and t1_8 to t1_12 are numbers.
List buyBack() {
  return concat({
      {text("den_no"), text("aden_no"), date("adate")},
      textSeries("t1_", 1, {40, 40, 40, 40, 40, 40, 10}),
      series("t1_", 8, 12, number),
      equipment(),
      series("ch5_", 1, 5, integer),
      {memo("memo")},
      textSeries("t3_", 2, {40, 40, 40, 40, 40, 40}),
      {text("syona", 12), text("syoadd", 30)},
  });
}

// Widths of 0 fall back to the default text width, which is how makers() uses this.
List codeName(int codeWidth, int nameWidth) { return {text("co", codeWidth), text("na", nameWidth)}; }

List codeNameAmount(int codeWidth, int nameWidth) {
  return {text("co", codeWidth), text("na", nameWidth), number("kin")};
}

// na is a number here, not a text as in codeName.
List codeAmount(int codeWidth) { return {text("co", codeWidth), number("na")}; }

// Each listed name becomes a text of the default width. Five of the dates come as four texts
// suffixed E, Y, M and D, plus a date column suffixed A. Firstregistdate and Firstexamdate have
// only E, Y and M, and no date column.
List certificate() {
  List out;
  for (const char* name :
       {"EntryNoCarNo", "RegistCarLightCar", "ModelSpecifyNo", "ClassifyAroundNo",
        "OwnernameLowLevelChar", "UsernameLowLevelChar",
        "ElectCertPublishdateE", "ElectCertPublishdateY", "ElectCertPublishdateM", "ElectCertPublishdateD",
        "GrantdateE", "GrantdateY", "GrantdateM", "GrantdateD",
        "ReggrantdateE", "ReggrantdateY", "ReggrantdateM", "ReggrantdateD",
        "ApplicationDateE", "ApplicationDateY", "ApplicationDateM", "ApplicationDateD",
        "ValidPeriodExpirdateE", "ValidPeriodExpirdateY", "ValidPeriodExpirdateM", "ValidPeriodExpirdateD",
        "FirstregistdateE", "FirstregistdateY", "FirstregistdateM",
        "FirstexamdateE", "FirstexamdateY", "FirstexamdateM",
        "CarName", "CarKind", "Use", "PrivateBusiness", "CarShape", "Model", "Cap", "Maxloadage",
        "CarWgt", "CarTotalWgt", "CarNo", "EngineModel", "Length", "Width", "Height", "Displacement",
        "FuelClass",
        "OwnerAddress", "UserAddress", "OwnerAddressChar", "OwnerAddressNumValue", "UserAddressChar",
        "UserAddressNumValue", "Useheadqrter", "UseheadqrterChar",
        "FAxWgt", "RAxWgt", "FfAxWgt", "FrAxWgt", "RfAxWgt", "RrAxWgt"})
    out.push_back(text(name));
  return concat({out,
                 {text("eco"), text("ena"), date("eda"), text("euna"), date("ElectCertPublishdateA"),
                  date("GrantdateA"), date("ReggrantdateA"), date("ApplicationDateA"),
                  date("ValidPeriodExpirdateA")}});
}

// Apart from the long first column, these are certificate columns, with eda still a date.
List certificateCodes() {
  return {text("TwodimensionCodeInfoModelSpecifyNoClassifyAroundNo"), text("eco"), text("ena"),
          text("euna"), text("RegistCarLightCar"), date("eda")};
}

// The certificate's columns that ecar and e2car have no column for: the
// table the column belongs to ("ecar" or "e2car"), its place in the file,
// its name and its value.
List certificateExtras() { return {text("tbl", 8), integer("id"), memo("na"), memo("val")}; }

// A single counter column, created as INTEGER PRIMARY KEY AUTOINCREMENT.
List carriedOnly() { return {counter("id")}; }

// Nine texts of the default width, with no numbers or dates.
List customer() {
  List out;
  for (const char* name : {"co", "kn", "na", "mail", "addres01", "addres02", "tel1", "tel3", "tel4"})
    out.push_back(text(name));
  return out;
}

// nagasa, haba and takasa are numbers and date42 is a date; every other column is text of the
// default width.
List customerVehicle() {
  return {text("co"),       text("na"),      text("siyouna"), text("tokco1"), text("meika"),
          text("syamei"),   text("katasiki"), text("syano"),  text("syonen"), number("nagasa"),
          number("haba"),   number("takasa"), text("honkyo"), text("hokan"),  date("date42")};
}

List makers() { return codeName(0, 0); }

List carNames() { return {text("na"), text("sco")}; }

// Here jyo1, jyo2, gyu1 to gyu5, nagasa, haba and takasa are texts; only gyu6 to gyu9 are numbers.
List vehicleIndex() {
  return concat({
      {text("ruikata"), text("syubetu"), text("youto"), text("meika"), text("syamei"), text("jikayou"),
       text("syatai"), text("katasiki"), text("jyo1"), text("jyo2")},
      series("gyu", 1, 5, plainText),
      series("gyu", 6, 9, number),
      {text("engin"), text("nagasa"), text("haba"), text("takasa"), text("haiki"), text("gasu"),
       text("suu_me")},
  });
}

List postalCode() { return {text("co"), text("ken"), text("si"), text("mati")}; }

// ken is the only text; qty, Branch1, Branch3, delivery1 to delivery3 and Return1 to Return3 are
// numbers.
List priceTable() {
  return concat({{text("ken"), number("qty"), number("Branch1"), number("Branch3")},
                 series("delivery", 1, 3, number), series("Return", 1, 3, number)});
}

}  // namespace schema::families
