/*
 * Builds the maintenance window from a control table and a menu bar, hands it to the screen frame,
 * and sends each button or menu action to a new DataMaint over the main database. load() makes
 * this program's start checks itself before the frame starts and opens the databases. An action
 * ends the program only when it reports it finished; otherwise the window stays open.
 */
#include "care/datamaintwindow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "care/datamaint.h"
#include "care/framechecks.h"
#include "common/toolwindow.h"
#include "common/application.h"
#include "common/dbconn.h"
#include "common/frame.h"
#include "common/frame_checks.h"
#include "platform/forms_menubar.h"
#include "platform/keys.h"
#include "platform/msgbox.h"

namespace care {
namespace {

using namespace platform::forms;

const QString kProgramKey = QStringLiteral("datamaint");

// The tool window's usual frame settings, with the frame's own start checks turned off so that
// they are not made twice, and the databases opened by F_Open.
common::FrameVariant variant() {
  common::FrameVariant v = common::toolVariant();
  v.checks = common::StartChecks::None;  // made by load(), in this program's order
  v.openDatabases = [] { return common::F_Open(); };
  return v;
}

}  // namespace

FormSpec DataMaintWindow::spec() {
  FormSpec s;
  s.name = QStringLiteral("maint");
  s.caption = QStringLiteral("メンテナンス");
  s.width = 5640;
  s.height = 3300;
  s.controls = {
      common::toolTitle(QStringLiteral("新メンテナンス処理")),
      control("Frame1", Kind::Frame, 240, 660, 5160, 1020, QStringLiteral("メンテナンス＆修復")),
      common::toolButton("Command1", QStringLiteral("異常終了修復"), 360, 300, 2100, 0, "Frame1"),
      common::toolButton("Command2", QStringLiteral("遠隔指示"), 2700, 300, 2100, 1, "Frame1"),
      control("Label2", Kind::Label, 240, 1800, 5160, 255, QStringLiteral("ミナヅ")),
      common::toolButton("ヘルプ", QStringLiteral("ヘルプ F1"), 240, 2220, 1440, 2),
      common::toolButton("終了", QStringLiteral("終了"), 3960, 2220, 1440, 3),
      control("StatusBar1", Kind::StatusBar, 0, 2970, 5640, 330),
  };
  return s;
}

// form_ is built first because the label settings, the menu and the frame all reach it.
DataMaintWindow::DataMaintWindow() : form_(std::make_unique<Form>(spec())) {
  form_->control<QLabel>("Label1")->setAlignment(Qt::AlignCenter);
  form_->control<QLabel>("Label2")->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  buildMenu();
  common::makeToolWindow(*form_);

  // The help and close buttons are handed to the frame by their control names in the table, so
  // renaming a control there must be matched here.
  frame_ = common::frameToolWindow(*form_, kProgramKey, variant(),
                                   [](int code) { return code == platform::vk::F12; },  // F12 does nothing
                                   QStringLiteral("ヘルプ"), QStringLiteral("終了"));
  connect(form_->control<QAbstractButton>("Command1"), &QAbstractButton::clicked, this,
          &DataMaintWindow::Command1_Click);
  connect(form_->control<QAbstractButton>("Command2"), &QAbstractButton::clicked, this,
          &DataMaintWindow::Command2_Click);
}

DataMaintWindow::~DataMaintWindow() = default;

void DataMaintWindow::buildMenu() {
  // The bar has the form as its parent, so it goes with the form.
  auto* bar = new QMenuBar(form_.get());
  QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
  file->setObjectName(QStringLiteral("m_fairu"));
  QAction* backup = file->addAction(QStringLiteral("バックアップ処理(&B)"));
  backup->setObjectName(QStringLiteral("m_backuprestore"));
  connect(backup, &QAction::triggered, this, &DataMaintWindow::m_bakp_Click);
  QAction* folder = file->addAction(QStringLiteral("ﾃﾞｰﾀﾌｫﾙﾀﾞｰを開く(&D)"));
  folder->setObjectName(QStringLiteral("m_dat"));
  connect(folder, &QAction::triggered, this, &DataMaintWindow::m_dat_Click);
  placeMenuBar(*form_, bar);
}

// One running copy (the lock held while the window lives), an installed
// program folder, the version: in this order, before the database opens.
bool DataMaintWindow::load() {
  // The || chain stops at the first check that fails, so the later checks never run after a
  // refusal. singleInstance fills lock_, which stays held for as long as the window lives.
  if (!common::registryReadable(kProgramKey) || !common::singleInstance(kProgramKey, lock_) ||
      !common::programFolderKnown() || !frameVersionCheck(kProgramKey)) {
    // A failed check ends the program here and returns false without starting the frame.
    common::endAtOnce();
    return false;
  }
  return frame_->start();
}

void DataMaintWindow::show() { common::showToolWindow(*form_); }

// Each action builds a DataMaint on the spot, so it uses the main database that is open at the
// moment of the click.
void DataMaintWindow::Command1_Click() { endWhen(DataMaint(common::MainDb()).repair()); }

void DataMaintWindow::Command2_Click() { endWhen(DataMaint(common::MainDb()).startRemoteHelp()); }

void DataMaintWindow::m_bakp_Click() { endWhen(DataMaint(common::MainDb()).startBackup()); }

void DataMaintWindow::m_dat_Click() { endWhen(DataMaint(common::MainDb()).openDataFolder()); }

void DataMaintWindow::UnloadMe() { frame_->unloadMe(); }

// A false result (a refusal, a failure box or an error box) leaves the window open for another
// try.
void DataMaintWindow::endWhen(bool finished) {
  if (finished) UnloadMe();
}

int dataMaintMain(int argc, char** argv) {
  return common::runWindowProgram(argc, argv, kProgramKey, [] { return std::make_unique<DataMaintWindow>(); });
}

}  // namespace care
