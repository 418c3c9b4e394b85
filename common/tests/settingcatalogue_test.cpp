/*
 * Checks how the setting catalogue names its keys. Each ini key and each registry setting has one
 * spelling regardless of case. Layout groups and numbered series build key names from a group or
 * series name plus a suffix or number. Names read from data find their key without regard to case.
 */
#include <gtest/gtest.h>

#include <QSet>

#include <stdexcept>

#include "common/settingcatalogue.h"

namespace {

using namespace common;

// Both stores compare keys without regard to case: two rows of one section
// whose names differ only in case would be one setting spelled two ways.
TEST(SettingCatalogue, EveryKeyIsSpelledOncePerStore) {
  QSet<QString> ini;
  for (int i = 0; i < iniKeyCount(); ++i) {
    const QString name = keyName(iniKeyAt(i)).toLower();
    EXPECT_FALSE(ini.contains(name)) << name.toStdString();
    ini.insert(name);
  }
  QSet<QString> reg;
  for (int i = 0; i < regKeyCount(); ++i) {
    const RegSetting& s = setting(regKeyAt(i));
    // Registry names must be unique only within a section, so the section name is part of the
    // place and only the setting name is lower-cased.
    const QString place = sectionName(s.section) + "\\" + QString::fromUtf8(s.name).toLower();
    EXPECT_FALSE(reg.contains(place)) << place.toStdString();
    reg.insert(place);
  }
}

TEST(SettingCatalogue, LayoutGroupsAndSeriesNameTheirKeys) {
  // The suffixes are listed in LayoutField order, because f indexes both this array and the enum.
  const char* const fields[] = {"_Top", "_Left", "_Righ", "_Bottom", "_Copies", "_Zoom", "_Color", "_Orientation", "_Layout"};
  for (const LayoutGroup g : {LayoutGroup::Mitumori, LayoutGroup::kobutu, LayoutGroup::Kensa, LayoutGroup::Zaiko,
                              LayoutGroup::Tuumon, LayoutGroup::Satei, LayoutGroup::Kaitori, LayoutGroup::Tate,
                              LayoutGroup::Yoko})
    for (int f = 0; f < kLayoutFieldCount; ++f)
      EXPECT_EQ(keyName(layoutKey(g, LayoutField(f))), layoutGroupName(g) + fields[f]);

  const struct {
    IniSeries series;
    int number;
    const char* name;
  } cases[] = {
      {kSiireKin, 1, "Siire_Kin01"},      {kSiireKin, 10, "Siire_Kin10"},          {kSiireITax, 9, "Siire_ITax09"},
      {kSyokitiSuu7, 13, "Syokiti_Suu7_13"}, {kMitumoriTitleCh, 2, "Mitumori_TitleCh2"}, {kMitumoriTitleCh, 4, "Mitumori_TitleCh4"},
      {kMyCompanyCompany, 7, "MyCompany_Company7"}, {kSateiContact, 4, "Satei_Contact4"},
  };
  for (const auto& c : cases) EXPECT_EQ(keyName(c.series.at(c.number)), c.name);
  // Series are bounded: kSiireKin takes 10 but throws at 11, and kMitumoriTitleCh takes 2 but
  // throws at 1. Some series pad the number to two digits (Siire_Kin01) and others do not
  // (Mitumori_TitleCh2).
  EXPECT_THROW(kSiireKin.at(11), std::out_of_range);
  EXPECT_THROW(kMitumoriTitleCh.at(1), std::out_of_range);
  EXPECT_EQ(keyName(kMenuColour.at(3)), "menu3bc");
}

// A name with no key, such as Zaiko_Posn, gives a result that tests false.
TEST(SettingCatalogue, NamesFromDataResolveWithoutRegardToCase) {
  EXPECT_EQ(iniKeyNamed("system_bg"), IniKey::System_Bg);
  EXPECT_EQ(iniKeyNamed("Kobutu_Kakunin"), IniKey::kobutu_Kakunin);
  EXPECT_EQ(iniKeyNamed("Zaiko_Layout"), IniKey::Zaiko_Layout);
  EXPECT_FALSE(iniKeyNamed("Zaiko_Posn"));
  EXPECT_EQ(keyName(RegKey::SevenZipNo), "7ZipNo");
  EXPECT_EQ(sectionName(setting(RegKey::Old_Rel).section), "Dolka52");
  EXPECT_EQ(fixedDefault(IniKey::Zaiko_Layout), " 0");
  EXPECT_EQ(fixedDefault(IniKey::Jyutyu_Bdate), "") << "setup computes it";
}

}  // namespace
