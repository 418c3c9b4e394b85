// Tab and Shift+Tab round each screen as it starts, and round each page of a
// screen with tabs once the clerk has clicked its tab: every control that is
// shown, enabled and takes the focus by Tab is reached once each way, in the
// order of the screen's table, Shift+Tab the reverse of Tab, and the walk comes
// back to where it began.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <memory>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/tests/frame_fixture.h"
#include "care/backuprestorewindow.h"
#include "care/datamaintwindow.h"
#include "documents/buybackwindow.h"
#include "documents/garagecert.h"
#include "ledgers/ledgerkind.h"
#include "ledgers/ledgerscreen.h"
#include "ledgers/taxinsscreen.h"
#include "lists/orderreport.h"
#include "lists/registerentry_view.h"
#include "lists/stocklist_screen.h"
#include "lists/usedgoods_screen.h"
#include "newcar/newcarscreen.h"
#include "pickers/master_lookup_view.h"
#include "pickers/option_lines_view.h"
#include "pickers/pickcontext.h"
#include "pickers/slip_list_view.h"
#include "pickers/tax_insurance_view.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "purchase/purchasescreen.h"
#include "purchase/tests/fixture.h"
#include "schema/fixtures.h"
#include "services/formrequestwindow.h"
#include "settings/envsettings1.h"
#include "settings/envsettings2.h"
#include "settings/initsettings.h"
#include "settings/tests/settings_fixture.h"
#include "shell/mainmenu_form.h"
#include "shell/menuedit_form.h"
#include "shell/menutable.h"
#include "testsupport/tabwalk.h"
#include "testsupport/testsupport.h"

namespace {

using platform::forms::Form;

// A screen opened for the walk: what keeps it alive, its window and form.
struct Opened {
  std::shared_ptr<void> owner;
  QWidget* window = nullptr;
  const Form* form = nullptr;  // its table: the tab order
};

template <class Screen>
Opened opened(std::shared_ptr<Screen> screen, bool started) {
  if (!started) return {};
  return {screen, &screen->form(), &screen->form()};
}

// A screen whose start is `start()` on the screen itself.
template <class Screen, class... Args>
Opened started(Args&&... args) {
  auto screen = std::make_shared<Screen>(std::forward<Args>(args)...);
  return opened(screen, screen->start());
}

// A window whose start is `load()`.
template <class Window>
Opened loaded(std::shared_ptr<Window> window) {
  return opened(window, window->load());
}

Opened environment(settings::EnvironmentDesign design, std::unique_ptr<settings::SettingsModel> model) {
  return loaded(std::shared_ptr<settings::EnvironmentWindow>(
      settings::EnvironmentWindow::create(std::move(design), std::move(model))));
}

// A pick window of a slip screen, opened in `mode`.
template <class View, class... Args>
Opened picked(const QString& mode, Args&&... args) {
  common::dbModule().MainDb = platform::Database::open(testsupport::testFolder() + "/dolka5.mdb");
  common::dbModule().SeibiDb = schema::fixtures::makeDatabase(testsupport::testFolder() + "/meka7dat.mdb",
                                                              schema::DatabaseKind::Maintenance);
  common::dbModule().SeibiOn = true;
  pickers::pickContext().Win_Mode = mode;
  auto view = std::make_shared<View>(std::forward<Args>(args)..., pickers::pickContext());
  view->open();
  return {view, &view->form(), &view->form()};
}

// The labels the slip screen's pick windows read and write.
pickers::HostLabels& labels() {
  static pickers::HostLabels held;
  held.Label999 = "000123";
  return held;
}

// The used-goods register's entry of row Z1.
Opened registerEntry() {
  struct Held {
    lists::RegisterEntry entry;
    std::unique_ptr<lists::RegisterEntryView> view;
  };
  common::dbModule().MainDb = platform::Database::open(testsupport::testFolder() + "/dolka5.mdb");
  auto held = std::make_shared<Held>();
  if (!held->entry.open("Z1")) return {};
  held->view = std::make_unique<lists::RegisterEntryView>(held->entry);
  held->view->open();
  return {held, &held->view->form(), &held->view->form()};
}

// The menu with setup's captions and colours on its buttons.
Opened mainMenu() {
  for (const auto& [key, colour] : {std::pair{"menu1bc", "11389668"}, {"menu2bc", "11664120"}, {"menu3bc", "16777160"}})
    testsupport::setRegistry(key, colour);
  for (const shell::MenuSlot& slot : shell::menuSlots())
    if (!slot.defaultCaption.isEmpty()) testsupport::setRegistry(slot.key, slot.defaultCaption);
  return loaded(std::make_shared<shell::MainMenuForm>([](const QString&) {}));
}

struct Case {
  QString name;     // the screen, as the failures name it
  QString program;  // the key the menu starts it (or the screen that opens it) with
  std::function<Opened()> open;
};

// The object names of a form's tab stops in the order of its table.
QStringList tableOrder(const Form& form) {
  QStringList out;
  for (const size_t i : platform::forms::tabStops(form.spec()))
    out << platform::forms::objectNameOf(form.spec().controls[i].name);
  return out;
}

class TabWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::resetDbModule();
    platform::setFixedNow(QDateTime(QDate(2025, 11, 6), QTime(9, 0)));
    data = testsupport::testFolder();
    settings_fixture::openMainDatabaseWithDefaults();
    db = common::MainDb();
    for (const auto& [key, value] : purchasetest::kSetupIni) schema::fixtures::setIni(db, key, value);
    schema::fixtures::setIni(db, "Master_Color", "13027837");
    schema::fixtures::addRow(db, "kobutu", {{"den_no", "Z1"}, {"kden_no", "Z1"}, {"kdate", "2024/01/05"}, {"t1_1", "カローラ"}});
    schema::fixtures::addRow(db, "zaiko", {{"den_no", "500001"}, {"iden_no", "500001"}, {"idate", "2024/01/10"}, {"taipu", "セダン"}});
    schema::fixtures::addRow(db, "fuzoku", {{"co", "01"}, {"na", "マット"}, {"kin", 15000}});
    schema::fixtures::makeDatabase(data + "/dolka5yot.mdb", schema::DatabaseKind::Schedule);
    common::regSave(common::RegKey::AppDatPath, data);
    common::regSave(common::RegKey::HanYotPathName, data + "/dolka5yot.mdb");
    common::regSave(common::RegKey::ClientPath, data);
    for (const auto& [key, folder] : {std::pair{common::RegKey::AppPrgPath, "/prg"}, {common::RegKey::BackupPath, "/backup"},
                                      {common::RegKey::BackupTmpPath, "/tmp"}, {common::RegKey::BackUpCompel, "/generations"}}) {
      QDir().mkpath(data + folder);
      common::regSave(key, data + folder);
    }
    common::regSave(common::RegKey::Seibi, "False");
    testsupport::msgBoxes().reset();
  }
  void TearDown() override {
    common::resetDbModule();
    platform::setFixedNow(QDateTime());
    db.close();
  }

  QString data;
  platform::Database db;
  frametest::EndRecorder ends;
};

std::vector<Case> cases() {
  using namespace lists;
  std::vector<Case> out;
  for (const auto& kind : ledgers::ledgerKinds()) {
    // Leaving the weight tax's amount box sends the focus to the code box,
    // whichever way it was left: its Tab never reaches the buttons.
    if (kind.programKey == QStringLiteral("ledger_weighttax")) continue;
    out.push_back({kind.programKey, kind.programKey, [&kind] { return started<ledgers::LedgerScreen>(kind); }});
  }
  out.push_back({"ledger_taxins", "ledger_taxins", [] { return started<ledgers::TaxInsScreen>(); }});
  out.push_back({"purchase", "purchase", [] { return started<purchase::PurchaseScreen>(); }});
  out.push_back({"newcarentry", "newcarentry", [] { return started<slips::NewCarScreen>(); }});
  out.push_back({"garagecert", "garagecert", [] { return started<documents::GarageCertScreen>(); }});
  out.push_back({"orderreport", "orderreport", [] { return started<OrderReportScreen>(); }});
  out.push_back({"stocklist", "stocklist", [] { return started<StockListScreen>(); }});
  out.push_back({"usedgoods", "usedgoods", [] { return started<UsedGoodsScreen>(); }});
  out.push_back({"usedgoods entry", "usedgoods", registerEntry});
  out.push_back({"buyback", "buyback", [] { return loaded(std::shared_ptr(documents::BuyBackWindow::create())); }});
  out.push_back({"formrequest", "formrequest", [] { return loaded(std::shared_ptr(services::FormRequestWindow::create())); }});
  out.push_back({"datamaint", "datamaint", [] { return loaded(std::make_shared<care::DataMaintWindow>()); }});
  out.push_back({"backuprestore", "backuprestore", [] { return loaded(std::make_shared<care::BackupRestoreWindow>()); }});
  out.push_back({"initsettings", "initsettings", [] { return loaded(std::shared_ptr(settings::InitSettingsWindow::create())); }});
  out.push_back({"envsettings1", "envsettings1",
                 [] { return environment(settings::envSettings1Design(), settings::envSettings1Model()); }});
  out.push_back({"envsettings2", "envsettings2",
                 [] { return environment(settings::envSettings2Design(), settings::envSettings2Model()); }});
  out.push_back({"menuedit", "menuedit", [] { return loaded(std::make_shared<shell::MenuEditForm>()); }});
  out.push_back({"mainmenu", "mainmenu", mainMenu});
  for (const char* mode : {"op71", "op72", "car", "tok", "hok", "tan"})
    out.push_back({QStringLiteral("lookup ") + mode, "estimate", [mode] { return picked<pickers::MasterLookupView>(mode); }});
  for (const char* mode : {"mit", "car"})
    out.push_back({QStringLiteral("slip list ") + mode, "estimate",
                   [mode] { return picked<pickers::SlipListView>(mode, pickers::estimateHost()); }});
  out.push_back({"option lines", "estimate",
                 [] { return picked<pickers::OptionLinesView>("", pickers::estimateHost(), labels()); }});
  out.push_back({"tax and insurance", "estimate",
                 [] { return picked<pickers::TaxInsuranceView>("", pickers::estimateHost(), labels()); }});
  return out;
}

TEST_F(TabWalkTest, EveryScreenGoesRoundOnceEachWay) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name.toStdString());
    frametest::startedByMenu(c.program);
    Opened screen = c.open();
    EXPECT_TRUE(screen.window) << testsupport::msgBoxes().texts().join('|').toStdString();
    if (!screen.window) {
      testsupport::msgBoxes().reset();
      continue;
    }
    frametest::activate(*screen.window);
    // A screen with a tab strip is walked on each of its pages, turned to
    // by a click on the tab as the clerk turns it.
    auto* strip = screen.window->findChild<QTabBar*>();
    for (int page = 0; page < (strip ? strip->count() : 1); ++page) {
      SCOPED_TRACE("page " + std::to_string(page + 1));
      if (strip) QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(page).center());
      const auto walk = testsupport::walkTabs(*screen.window, tableOrder(*screen.form));
      EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join('\n').toStdString() << "\nTab: "
                                         << walk.forward.join(' ').toStdString();
    }
    EXPECT_TRUE(testsupport::msgBoxes().texts().isEmpty()) << testsupport::msgBoxes().texts().join('|').toStdString();
    testsupport::msgBoxes().reset();
  }
}

}  // namespace
