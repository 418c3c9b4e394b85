#include <gtest/gtest.h>

#include "common/frame_registry.h"
#include "platform/settings.h"
#include "settings/settingsmodel.h"
#include "settings/tests/settings_fixture.h"

using namespace settings;
using namespace settings_fixture;
using testsupport::msgBoxes;

namespace {

// A small screen: two `ini` keys, a registry key copied into `ini`, and an
// `ini` key copied into the registry.
ScreenKeys smallScreen() {
  return {.rows = {
              {.keys = {IniKey::Syokiti_Tantousya}, .box = "Text1"},
              {.keys = {IniKey::kobutu_Color}, .box = "Text2"},
              {.keys = {RegKey::PackMax}, .box = "Text3", .copies = {IniKey::PackMax}},
              {.keys = {IniKey::MyCompany_MyName}, .box = "Text4", .copies = {RegKey::MyCompany_MyName}},
              {.keys = {IniKey::Syokiti_KyokuGaku}, .box = "Text5"},
          }};
}

class SettingsModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    openMainDatabaseWithDefaults();
    common::regSave(RegKey::PackMax, "8");
    common::regSave(RegKey::MyCompany_MyName, "ミナヅ");
    msgBoxes().reset();
  }
  void TearDown() override { common::resetDbModule(); }
};

TEST_F(SettingsModelTest, SaveWritesEveryRowOfAKeyAddsMissingRowsAndCopies) {
  common::writeIniValue(common::MainDb(), IniKey::kobutu_Color, "1", common::IniRows::Append);  // setup's second row
  removeRow(IniKey::Syokiti_KyokuGaku);
  SettingsModel model(smallScreen());
  model.load();
  EXPECT_EQ(model.text("Text3"), "8") << "loaded from the registry";
  model.setText("Text1", "O'Brien 太郎");
  model.setText("Text2", "2");
  model.setText("Text3", "5");
  model.setText("Text4", "（株）見本'");
  model.setText("Text5", "300");
  const SaveResult result = model.save();
  EXPECT_TRUE(result.saved);
  EXPECT_EQ(msgBoxes().texts(), QStringList{"データを登録しました"});
  EXPECT_EQ(common::DBGetF(IniKey::Syokiti_Tantousya), "O'Brien 太郎");
  EXPECT_EQ(rowsOf(IniKey::kobutu_Color), 2);
  EXPECT_EQ(common::MainDb().scalar("SELECT COUNT(*) FROM ini WHERE ini_co = 'kobutu_Color' AND ini_na = '2'").toInt(), 2);
  EXPECT_EQ(common::DBGetF(IniKey::PackMax), "5");
  EXPECT_EQ(common::regGet(RegKey::PackMax), "5");
  EXPECT_EQ(common::regGet(RegKey::MyCompany_MyName), "（株）見本'");
  EXPECT_EQ(common::DBGetF(IniKey::Syokiti_KyokuGaku), "300");
  EXPECT_EQ(rowsOf(IniKey::Syokiti_KyokuGaku), 1);
}

TEST_F(SettingsModelTest, AFailedSaveChangesNoStoreAndSaysSo) {
  failWritesOf(IniKey::Syokiti_KyokuGaku);  // the last row: every other key has been written before
  const QStringList before = settingsTable();
  SettingsModel model(smallScreen());
  model.load();
  for (const char* box : {"Text1", "Text2", "Text3", "Text4", "Text5"}) model.setText(box, "9");
  msgBoxes().reset();
  EXPECT_FALSE(model.save().saved);
  EXPECT_EQ(settingsTable(), before);
  EXPECT_EQ(common::regGet(RegKey::PackMax), "8");
  EXPECT_EQ(common::regGet(RegKey::MyCompany_MyName), "ミナヅ");
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls().front().title, "WriB_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_FALSE(msgBoxes().texts().front().contains("disk full")) << "the engine's English is never shown";
}

// A setting that cannot be read is told once and ends the load, also
// inside a row of several keys (the contact lines): each key after it would
// fail the same and show a box of its own.
TEST_F(SettingsModelTest, ALoadThatCannotReadASettingTellsItOnceAndStops) {
  SettingsModel model({.rows = {{.keys = {IniKey::Satei_Contact1, IniKey::Satei_Contact2, IniKey::Satei_Contact3},
                                 .box = "Text1"},
                                {.keys = {IniKey::kobutu_Color}, .box = "Text2"}}});
  common::MainDb().execute("ALTER TABLE ini RENAME TO ini_away");
  EXPECT_FALSE(model.load());
  ASSERT_EQ(msgBoxes().calls().size(), 1u) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(msgBoxes().calls().front().title, "DBGetF ﾌﾟﾛｼｰｼﾞｬｰ");
}

// A save stopped at any moment: each state the registry's file passes
// through on the disk holds the old values or the new ones, never some of
// each; a store that cannot be written leaves the table as it was.
TEST_F(SettingsModelTest, TheRegistryValuesOfASaveReachTheDiskTogether) {
  using Pair = std::pair<QString, QString>;
  std::vector<Pair> states;
  platform::setSettingsWriteHook([&](const QString&) {
    states.emplace_back(common::regGet(RegKey::PackMax), common::regGet(RegKey::MyCompany_MyName));
  });
  SettingsModel model(smallScreen());
  model.load();
  model.setText("Text3", "5");
  model.setText("Text4", "（株）見本");
  const bool saved = model.save().saved;
  platform::setSettingsWriteHook({});
  EXPECT_TRUE(saved);
  ASSERT_FALSE(states.empty());
  for (const Pair& state : states)
    EXPECT_TRUE(state == Pair("8", "ミナヅ") || state == Pair("5", "（株）見本")) << state.first.toStdString() << " " << state.second.toStdString();
}

TEST_F(SettingsModelTest, ARegistryThatCannotBeWrittenLeavesTheTableAsItWas) {
  const QStringList before = settingsTable();
  SettingsModel model(smallScreen());
  model.load();
  for (const char* box : {"Text1", "Text2", "Text3", "Text4", "Text5"}) model.setText(box, "9");
  msgBoxes().reset();
  platform::setSettingsReadOnly(true);
  const bool saved = model.save().saved;
  platform::setSettingsReadOnly(false);
  EXPECT_FALSE(saved);
  EXPECT_EQ(settingsTable(), before);
  EXPECT_EQ(common::regGet(RegKey::PackMax), "8");
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls().front().title, "WriB_Click ﾌﾟﾛｼｰｼﾞｬｰ");
}

TEST_F(SettingsModelTest, ARefusedCheckWritesNothing) {
  ScreenKeys keys = smallScreen();
  keys.checks = {requireText("Text1", "担当者を入力して下さい。", "環境設定")};
  SettingsModel model(std::move(keys));
  model.load();
  model.setText("Text1", "");
  model.setText("Text2", "2");
  const QStringList before = settingsTable();
  const SaveResult result = model.save();
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(result.refusedBox, "Text1");
  EXPECT_EQ(settingsTable(), before);
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls().front().icon, platform::mb::Critical);
  EXPECT_EQ(msgBoxes().calls().front().title, "環境設定");
}

}  // namespace
