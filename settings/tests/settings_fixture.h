#pragma once
// What the settings-screen tests share: a main database in the test's folder
// holding setup's default rows, opened as the program's own, and the whole
// settings table read back for before/after comparisons.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/settingcatalogue.h"
#include "schema/fixtures.h"
#include "testsupport/testsupport.h"

namespace settings_fixture {

inline QString databasePath() { return testsupport::testFolder() + QStringLiteral("/dolka5.mdb"); }

// A main database with a row for every key setup gives a fixed default.
inline void openMainDatabaseWithDefaults() {
  common::resetDbModule();
  schema::fixtures::makeDatabase(databasePath(), schema::DatabaseKind::Main);
  common::regSave(common::RegKey::HanPathName, databasePath());
  common::regSave(common::RegKey::Odoptions, QStringLiteral("False"));
  common::regSave(common::RegKey::OdreadOnly, QStringLiteral("False"));
  ASSERT_TRUE(common::F_Open());
  for (int i = 0; i < common::iniKeyCount(); ++i) {
    const common::IniKey key = common::iniKeyAt(i);
    if (common::setting(key).origin == common::SettingOrigin::Fixed)
      common::writeIniValue(common::MainDb(), key, common::fixedDefault(key), common::IniRows::Append);
  }
}

// Sets a stored value (every row of the key; a row added when there is none).
inline void store(common::IniKey key, const QString& value) {
  common::writeIniValue(common::MainDb(), key, value, common::IniRows::EveryOrAdd);
}

inline void removeRow(common::IniKey key) {
  common::MainDb().execute("DELETE FROM ini WHERE ini_co = ?", {common::keyName(key)});
}

// Every row of the settings table, "key=value", in row order.
inline QStringList settingsTable() {
  QStringList rows;
  auto rs = common::MainDb().snapshot("SELECT ini_co, ini_na FROM ini ORDER BY rowid");
  for (; !rs.eof(); rs.moveNext()) rows << rs.text("ini_co") + "=" + rs.text("ini_na");
  return rows;
}

inline int rowsOf(common::IniKey key) {
  return common::MainDb().scalar("SELECT COUNT(*) FROM ini WHERE ini_co = ?", {common::keyName(key)}).toInt();
}

// Makes every write of `key` fail, as a full disk or a locked file would.
inline void failWritesOf(common::IniKey key) {
  const QString name = common::keyName(key);
  common::MainDb().execute("CREATE TRIGGER fail_update BEFORE UPDATE ON ini WHEN NEW.ini_co = '" + name +
                           "' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  common::MainDb().execute("CREATE TRIGGER fail_insert BEFORE INSERT ON ini WHEN NEW.ini_co = '" + name +
                           "' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
}

}  // namespace settings_fixture

#include <QApplication>
#include <QTest>

#include "common/tests/frame_fixture.h"
#include "settings/environmentwindow.h"

namespace settings_fixture {

// A settings screen's test: a main database with setup's rows, message
// boxes recorded; `loaded()` is the screen's model with its keys read.
template <std::unique_ptr<settings::SettingsModel> (*makeModel)()>
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    openMainDatabaseWithDefaults();
    testsupport::msgBoxes().reset();
  }
  void TearDown() override { common::resetDbModule(); }

  std::unique_ptr<settings::SettingsModel> loaded() {
    auto model = makeModel();
    model->load();
    return model;
  }
};

// An environment screen's window as the menu starts it, loaded and active.
class OpenWindow {
 public:
  OpenWindow(const QString& programKey, settings::EnvironmentDesign design,
             std::unique_ptr<settings::SettingsModel> model) {
    frametest::startedByMenu(programKey);
    window_ = settings::EnvironmentWindow::create(std::move(design), std::move(model));
    loaded_ = window_->load();
    frametest::activate(window_->form());
  }
  bool loaded() const { return loaded_; }
  settings::EnvironmentWindow& operator*() { return *window_; }
  settings::EnvironmentWindow* operator->() { return window_.get(); }
  QWidget* control(const QString& name) { return window_->form().control(name); }
  // A key typed where the focus is, as the clerk types it.
  void press(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && window_->form().isAncestorOf(focus) ? focus : &window_->form(), key);
  }

 private:
  frametest::EndRecorder ends_;
  std::unique_ptr<settings::EnvironmentWindow> window_;
  bool loaded_ = false;
};

}  // namespace settings_fixture
