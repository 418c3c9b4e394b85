#include "care/setupini.h"

#include "care/setupregistry.h"
#include "common/procerror.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/msgbox.h"

namespace care {
namespace {

using Rows = std::vector<IniRow>;

void add(Rows& rows, const Rows& more) { rows.insert(rows.end(), more.begin(), more.end()); }

// The nine keys of a print-layout group: margins in twips, copies, preview
// zoom, colour, orientation, paper.
void addLayout(Rows& rows, const QString& group, const QStringList& values) {
  static const char* const suffixes[] = {"_Top",  "_Left",  "_Righ",        "_Bottom", "_Copies",
                                         "_Zoom", "_Color", "_Orientation", "_Layout"};
  for (int i = 0; i < 9; ++i) rows.emplace_back(group + suffixes[i], values[i]);
}

void addSeries(Rows& rows, const QString& prefix, int first, int last, const QString& value, int width = 0) {
  for (int i = first; i <= last; ++i) rows.emplace_back(prefix + QStringLiteral("%1").arg(i, width, 10, QChar('0')), value);
}

Rows general() {
  return {{"BackUp", "8"},
          {"PackSuu", "1"},
          {"PackMax", "8"},
          {"System_DenNo", "1"},
          {"System_Bg", "0"},
          {"System_Dev", "0"},
          {"System_Tax", "0.05"},
          {"System_Taxfr", "2"},
          {"System_TaxSfr", "True"},
          {"System_Print", "?"},
          {"System_System_no", "0"},
          {"System_Nebiki_Na", QStringLiteral("            値引き　▲")},
          {"System_Picture", "True"},
          {"System_Picture_Del", "False"},
          {"DayBackup", "True"},
          {"System_Conversion4", "False"}};
}

Rows dealer() {
  return {{"MyCompany_MyName", QStringLiteral("ミナヅ")},
          {"MyCompany_MyTel", "012-345-6789"},
          {"MyCompany_MyBank", QStringLiteral("振込先　日本銀行 東京支店 当座 110110  名義人（有）ミナヅ自動車")},
          {"MyCompany_Sender", "1"},
          {"MyCompany_Company1", "132-4657"},
          {"MyCompany_Company2", QStringLiteral("東京都見本区見本町１－２－３")},
          {"MyCompany_Company3", QStringLiteral("見本ビル１０１号")},
          {"MyCompany_Company4", QStringLiteral("（株）ミナヅ自動車")},
          {"MyCompany_Company5", QStringLiteral("　代表取締役　見本　太郎")},
          {"MyCompany_Company6", QStringLiteral("　　　　TEL 012-345-6789")},
          {"MyCompany_Company7", QStringLiteral("　　　　FAX 012-345-9876")},
          {"MyCompany_Kyoten", QStringLiteral("本社営業所")}};
}

Rows estimatePrinting() {
  Rows rows;
  addLayout(rows, "Mitumori", {"200", "200", "200", "200", "1", "-1", "2", "2", "0"});
  add(rows, {{"Mitumori_HColor", "1749433"},
             {"Mitumori_LColor", "14876413"},
             {"Mitumori_Tax_HColor", "12632256"},
             {"Mitumori_Tax_LColor", "14876413"},
             {"Mitumori_TitleNa1", QStringLiteral("商　談　メ　モ")},
             {"Mitumori_TitleNa2", QStringLiteral("見　　積　　書")},
             {"Mitumori_TitleNa3", QStringLiteral("見　積　書（控）")},
             {"Mitumori_TitleNa4", QStringLiteral("仮　受　注　書")},
             {"Mitumori_TitleCh2", "False"},
             {"Mitumori_TitleCh3", "False"},
             {"Mitumori_TitleCh4", "False"},
             {"Mitumori_PrintDialog", "False"},
             {"Mitumori_PrintPreview", "True"},
             {"Mitumori_Sama", "True"},
             {"Mitumori_TitleNa", QStringLiteral("商　談　メ　モ")},
             {"Mitumori_MPrint", "False"},
             {"Mitumori_Inkan", "False"},
             {"Mitumori_Sentaku", "False"},
             {"System_HanNo", "2"},
             {"System_Rentai", "0"}});
  return rows;
}

Rows newSlip() {
  Rows rows = {{"Syokiti_Na6_1", QStringLiteral("自動車税種別割")},
               {"Syokiti_Na6_2", QStringLiteral("軽自動車税種別割")},
               {"Syokiti_DTax", "False"},
               {"Syokiti_Tantousya", QStringLiteral("見本太郎")},
               {"Syokiti_Kappu", "True"},
               {"Syokiti_Riritu", "6.0"}};
  addSeries(rows, "Syokiti_Suu7_", 1, 13, "0");
  addSeries(rows, "Syokiti_Suu8_", 1, 8, "0");
  addSeries(rows, "Syokiti_Na5_", 1, 8, "");
  return rows;
}

Rows purchases() {
  Rows rows = {{"Siire_IDenNo", "500001"}, {"Siire_ITax", "0.05"}, {"Siire_ITaxfr", "2"}};
  const QStringList costs = {"0", "6000", "15000", "0", "0", "0", "4500", "0", "0", "200000"};
  for (int i = 0; i < costs.size(); ++i) rows.emplace_back(QStringLiteral("Siire_Kin%1").arg(i + 1, 2, 10, QChar('0')), costs[i]);
  addSeries(rows, "Siire_ITax", 1, 9, "False", 2);
  add(rows, {{"Siire_INa01", ""}, {"Siire_INa02", ""}, {"Siire_INa03", QStringLiteral("その他")}});
  return rows;
}

Rows orderSheet(const QString& today) {
  Rows rows;
  addLayout(rows, "Tuumon", {"500", "300", "600", "200", "1", "-1", "1", "2", "9"});
  add(rows, {{"Tuumon_MFont", "False"},
             {"Tuumon_han", "1"},
             {"Tuumon_Company1", QStringLiteral("東京都見本区見本町１－２－３")},
             {"Tuumon_Company2", QStringLiteral("見本ビル１０１号")},
             {"Tuumon_Company3", QStringLiteral("（株）ミナヅ自動車")},
             {"Tuumon_TDenNo", "1"},
             {"Sinsya_SDenNo", "900001"},
             {"Jyutyu_Bdate", today},
             {"Jyutyu_Edate", today}});
  return rows;
}

Rows garageCertificate() {
  Rows rows;
  addLayout(rows, "Satei", {"500", "500", "500", "500", "1", "-1", "2", "2", "0"});
  for (const char* key : {"Satei_Police", "Satei_PSuu", "Satei_P2Suu", "Satei_Contact1", "Satei_Contact2",
                          "Satei_Contact3", "Satei_Contact4"})
    rows.emplace_back(key, "");
  rows.emplace_back("Satei_Wareki", "False");
  return rows;
}

// The record of this installation, from the same sources as the registry.
Rows installation(const SetupContext& c, const QString& deve) {
  const SetupFolders& f = c.folders;
  const SetupMachine& m = c.machine;
  const QString stamp = c.timeStamp();
  const QString backup = f.backup.trimmed();
  const QString web = makerWebFolderHttp();
  Rows rows = {{"AppPrgPath", f.program},
               {"AppDatPath", f.data},
          {"StDate", stamp},
          {"AppPath", f.program},
          {"HanPathName", f.data + "/dolka5.mdb"},
          {"HanYotPathName", f.data + "/dolka5yot.mdb"},
          {"BackupPath", backup},
          {"BackUpCompel", (f.backup + "/Compel").trimmed()},
          {"BackupTmpPath", backup + "/tmp"},
          {"BackupUSPath", c.desktop},
          {"PictureDir", QStringLiteral("画像")},
          {"PicturePath", f.data + QStringLiteral("/画像")},
          {"Odoptions", "False"},
          {"OdreadOnly", "False"},
          {"UserId", m.productId},
          {"BakDate", stamp},
          {"SeibiVer", c.linkVersion},
          {"Seibi", c.linkFlag},
          {"Be-Ta", "False"},
          {"ServerPath", f.data.trimmed()},
          {"ClientPath", f.data.trimmed()},
          {"ClientName", c.hostName},
          {"Ver", "5.3"},
          {"Rel", kReleaseStamp}};
  // The settings table keeps the build text with a blank behind it.
  for (const auto& [key, value] : machineFactRows(m))
    rows.emplace_back(key, key == QLatin1String("OSBuild") ? value + " " : value);
  add(rows, {{"ScreenHeight", QString::number(c.screenTwips.height())},
             {"ScreenWidth", QString::number(c.screenTwips.width())},
             {"Deve", deve},
             {"SetDate", stamp},
             {"System_Password", ""},
             {"WebHelp", web + "53/help/index.html"},
             {"WebSupport", web + "web/index.html"},
             {"MailAddress", makerMailAddress()}});
  return rows;
}

}  // namespace

std::vector<IniRow> defaultIniRows(const SetupContext& context, const QString& deve, const QDate& today) {
  Rows rows;
  add(rows, general());
  add(rows, dealer());
  add(rows, estimatePrinting());
  add(rows, newSlip());
  add(rows, purchases());
  // The goods register, first time.
  addLayout(rows, "kobutu", {"500", "500", "500", "500", "1", "-1", "1", "2", "0"});
  add(rows, {{"kobutu_Kakunin", QStringLiteral("運転免許書")}, {"kobutu_AllDel", "False"}});
  rows.emplace_back("Kensa_Print", "?");
  addLayout(rows, "Kensa", {"0", "720", "720", "2880", "1", "-1", "1", "1", "0"});
  rows.emplace_back("Master_Color", "13027837");
  addLayout(rows, "Zaiko", {"500", "500", "500", "500", "1", "-1", "1", "2", " 0"});
  add(rows, orderSheet(today.toString(QStringLiteral("yyyy/MM/dd"))));
  // The goods register again: the same layout keys, colour printing this time.
  addLayout(rows, "kobutu", {"500", "500", "500", "500", "1", "-1", "2", "2", "0"});
  add(rows, {{"kobutu_TDenNo", "1"}, {"kobutu_Kakunin", QStringLiteral("運転免許書")}});
  add(rows, garageCertificate());
  addLayout(rows, "Kaitori", {"400", "500", "500", "400", "1", "-1", "2", "2", "0"});
  rows.emplace_back("Kaitori_ADenNo", "800001");
  addLayout(rows, "Tate", {"400", "500", "500", "400", "1", "-1", "2", "1", "0"});
  addLayout(rows, "Yoko", {"1000", "500", "500", "100", "1", "-1", "2", "2", "0"});
  rows.emplace_back("Ledger_typeFR", "True");
  add(rows, installation(context, deve));
  return rows;
}

bool Ini_MakeP(const SetupContext& context) {
  const Rows rows = defaultIniRows(context, setupSetting("Deve"), platform::today());
  try {
    platform::Database db = platform::Database::open(setupSetting("HanPathName"));
    platform::Transaction tx(db);
    for (const auto& [key, value] : rows)
      db.execute(QStringLiteral("INSERT INTO ini (ini_co, ini_na) VALUES (?, ?)"), {key, value});
    db.execute(QStringLiteral("UPDATE ini SET ini_mna = ini_na"));
    tx.commit();
    return true;
  } catch (const platform::DbError& e) {
    common::showProcedureError(QStringLiteral("Ini_MakeP"), e);
    return false;
  }
}

}  // namespace care
