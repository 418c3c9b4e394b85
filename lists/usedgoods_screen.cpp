#include "lists/usedgoods_screen.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "common/application.h"
#include "common/frame.h"
#include "lists/registerentry_view.h"
#include "lists/registerreport.h"
#include "lists/usedgoods_form.h"
#include "platform/clock.h"
#include "platform/forms_pickwindow.h"
#include "platform/msgbox.h"

namespace lists {

namespace {
constexpr int kF12 = 123;
}

UsedGoodsScreen::UsedGoodsScreen()
    : ListWindow(usedGoodsForm(), kUsedGoodsProgram, usedGoodsLayout(), kUsedGoodsWithFont, {.env = true}) {
  openEntry = showRegisterEntry;
  auto* title = form_->control<QLabel>("Label1");
  title->setAlignment(Qt::AlignCenter);
  title->setFrameShape(QFrame::Box);
  form_->control<QRadioButton>("Option1")->setChecked(true);
  // The switch: down lists every row, up the rows not deleted; a click or
  // the space bar puts the other mode in force.
  auto* mode = form_->control<QPushButton>("Check1");
  mode->setCheckable(true);
  connect(mode, &QPushButton::clicked, this, [this] {
    model_.Mode_Flip_p();
    showMode();
    Form_Setp(model_.screen());
  });
  // Coming back from the entry window or the report preview reads the list again.
  connect(form_.get(), &platform::forms::Form::activated, this, [this] {
    model_.List_Open_p();
    Form_Setp(model_.screen());
  });
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& cell) {
    if (model_.openRow(cell.row()) && openEntry) openEntry(model_.Kobutu_No());
  });
  connect(form_->control<QAbstractButton>("BPrint"), &QAbstractButton::clicked, this, [this] {
    if (openReport) openReport(UsedGoodsList::printYear(platform::today(), yearsBack()), model_.allRows());
  });
}

bool UsedGoodsScreen::start() {
  if (!frame_->start()) return false;
  model_.start();
  showMode();
  Form_Setp(model_.screen());
  frame_->finishLoad();
  return true;
}

// F12 does nothing here.
bool UsedGoodsScreen::ownKey(int keyCode) { return keyCode == kF12; }

void UsedGoodsScreen::showMode() {
  auto* mode = form_->control<QPushButton>("Check1");
  mode->setChecked(model_.Check1() == 1);
  mode->setText(model_.caption());
}

// Option1 今年 .. Option6 ５年前.
int UsedGoodsScreen::yearsBack() const {
  for (int i = 1; i <= 6; ++i)
    if (form_->control<QRadioButton>(QStringLiteral("Option%1").arg(i))->isChecked()) return i - 1;
  return 0;
}

int runUsedGoods(int argc, char** argv) {
  common::Application app(argc, argv);
  platform::setApplicationTitle(kUsedGoodsProgram);
  UsedGoodsScreen screen;
  // One report object for the program's run: its row tint goes on counting.
  RegisterReport report;
  platform::report::DesktopSheetOutput output(&screen.form());
  screen.openReport = [&](const UsedGoodsList::PrintYear& year, bool allRows) {
    report.show(year.Year_Bdate.year(), allRows, output);
  };
  if (!screen.start()) return 1;
  screen.form().show();
  return app.exec();
}

}  // namespace lists
