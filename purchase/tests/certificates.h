/*
 * Builds certificate files for the tests as ordered name/value lists. registeredCar() gives the
 * full set, lightCar() changes three of its values, with() and without() vary one column, and
 * csvOf() writes a list as quoted CSV bytes. The lists are taken and returned by value, so each
 * helper returns a changed copy and leaves its argument as it was.
 */
#pragma once
// Certificate files for the tests: every column the system names, with the
// values of a registered or a light vehicle, written as a CSV export is
// (quoted names and values). Made here from the published column names; no
// real certificate's data.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace purchasetest {

using Columns = std::vector<std::pair<QString, QString>>;

// The list order is the column order of the file csvOf writes. Maxloadage and UserAddress are
// present with empty values.
inline Columns registeredCar() {
  return {
      {"EntryNoCarNo", "品川　３３０ ね 1234"},
      {"RegistCarLightCar", "1"},
      {"ModelSpecifyNo", "12345"},
      {"ClassifyAroundNo", "0001"},
      {"TwodimensionCodeInfoModelSpecifyNoClassifyAroundNo", "123450001"},
      {"OwnernameLowLevelChar", "山田　太郎"},
      {"UsernameLowLevelChar", "＊＊＊"},
      {"ElectCertPublishdateE", "令和"}, {"ElectCertPublishdateY", "6"}, {"ElectCertPublishdateM", "3"},
      {"ElectCertPublishdateD", "5"},
      {"GrantdateE", "令和"}, {"GrantdateY", "6"}, {"GrantdateM", "3"}, {"GrantdateD", "5"},
      {"ReggrantdateE", "平成"}, {"ReggrantdateY", "31"}, {"ReggrantdateM", "4"}, {"ReggrantdateD", "30"},
      {"ApplicationDateE", "令和"}, {"ApplicationDateY", "1"}, {"ApplicationDateM", "5"}, {"ApplicationDateD", "1"},
      {"ValidPeriodExpirdateE", "令和"}, {"ValidPeriodExpirdateY", "8"}, {"ValidPeriodExpirdateM", "3"},
      {"ValidPeriodExpirdateD", "4"},
      {"FirstregistdateE", "平成"}, {"FirstregistdateY", "5"}, {"FirstregistdateM", "4"},
      {"FirstexamdateE", "令和"}, {"FirstexamdateY", "2"}, {"FirstexamdateM", "11"},
      {"CarName", "トヨタ"}, {"CarKind", "普通"}, {"Use", "乗用"}, {"PrivateBusiness", "自家用"},
      {"CarShape", "箱型"}, {"Model", "dba-zrr70w"}, {"Cap", "2[5]"}, {"Maxloadage", ""},
      {"CarWgt", "1580"}, {"CarTotalWgt", "1855"}, {"CarNo", "zrr70-0123456"}, {"EngineModel", "3zr"},
      {"Length", "463"}, {"Width", "172"}, {"Height", "185"}, {"Displacement", "1.98"},
      {"FuelClass", "ガソリン"},
      {"OwnerAddress", "東京都港区芝公園４－２－８"}, {"UserAddress", ""},
      {"OwnerAddressChar", "東京都港区芝公園"}, {"OwnerAddressNumValue", "４－２－８"},
      {"UserAddressChar", "東京都品川区"}, {"UserAddressNumValue", "１－１"},
      {"Useheadqrter", "東京都港区"}, {"UseheadqrterChar", "東京都港区芝公園"},
      {"FAxWgt", "900"}, {"RAxWgt", "680"}, {"FfAxWgt", "880"}, {"FrAxWgt", "10"}, {"RfAxWgt", "20"},
      {"RrAxWgt", "670"},
      {"NoteInfo", "備考"},
  };
}

// This has the same columns as registeredCar. Only three values change: RegistCarLightCar becomes
// 02, EntryNoCarNo another number, and Cap 4 with no bracketed part.
inline Columns lightCar() {
  Columns c = registeredCar();
  for (auto& [name, value] : c) {
    if (name == "RegistCarLightCar") value = "02";
    if (name == "EntryNoCarNo") value = "練馬 580 あ 12-34";
    if (name == "Cap") value = "4";
  }
  return c;
}

// This replaces the value of the first pair with that name and returns. A name not in the list is
// appended at the end, so with() also adds columns. Names compare exactly: entryNoCarNo is added
// beside EntryNoCarNo, not over it.
inline Columns with(Columns c, const QString& name, const QString& value) {
  for (auto& [n, v] : c)
    if (n == name) {
      v = value;
      return c;
    }
  c.push_back({name, value});
  return c;
}

// This removes every pair with that name; an absent name leaves the list unchanged. std::erase_if
// needs C++20.
inline Columns without(Columns c, const QString& name) {
  std::erase_if(c, [&](const auto& p) { return p.first == name; });
  return c;
}

// This doubles each quote and wraps the text in quotes, so a"b is written as "a""b".
inline QByteArray quoted(const QString& text) {
  QString t = text;
  t.replace('"', "\"\"");
  return '"' + t.toUtf8() + '"';
}

// The export: quoted names and values, `lineEnd` between the lines and
// after the last one unless `finalLineEnd` is false.
inline QByteArray csvOf(const Columns& columns, const QByteArray& lineEnd = "\r\n", bool bom = false,
                        bool finalLineEnd = true) {
  // Names and values are appended in the same loop, so both lines always have the same count of
  // fields. The comma goes before every field but the first.
  QByteArray header, values;
  for (const auto& [name, value] : columns) {
    if (!header.isEmpty()) {
      header += ',';
      values += ',';
    }
    header += quoted(name);
    values += quoted(value);
  }
  // The UTF-8 byte order mark goes only before the header, never before the value line.
  return (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + header + lineEnd + values +
         (finalLineEnd ? lineEnd : QByteArray());
}

}  // namespace purchasetest
