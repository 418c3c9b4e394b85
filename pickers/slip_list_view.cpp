/*
 * Builds the form of window 窓 and wires its controls to a SlipList model. load() runs once the
 * form is shown: the model opens, and its heading, frame, filter, option buttons and list are
 * copied into the controls. Clicks and keys on the grid, the option buttons, the filter box and 戻る
 * each call the model and then redraw the list or unload the form. The model writes the answer
 * into pickContext before the unload, so exec() returns with the answer in place.
 */
#include "pickers/slip_list_view.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "platform/forms_pickwindow.h"
#include "platform/forms.h"
#include "platform/keys.h"

namespace pickers {

using platform::forms::PickWindow;
using platform::forms::setUpGrid;
using platform::forms::currentRow;
using platform::forms::setOption;
using platform::forms::onKey;
using platform::forms::pickWindowForm;

using platform::forms::Kind;

platform::forms::FormSpec slipListForm() {
  platform::forms::FormSpec f = pickWindowForm(QStringLiteral("窓"), QStringLiteral("Ｗｉｎｄｏｗ処理"), 8160, 5175,
                                               QRect(120, 180, 2900, 360));
  f.controls.push_back(platform::forms::control("Frame1", Kind::Frame, 3120, 0, 3600, 660, "車両区分"));
  f.controls.push_back(platform::forms::control("Option1", Kind::OptionButton, 120, 270, 780, 300, "新車", "Frame1", 1));
  f.controls.push_back(platform::forms::control("Option2", Kind::OptionButton, 900, 270, 960, 300, "中古車", "Frame1", 2));
  f.controls.push_back(platform::forms::control("Text1", Kind::TextBox, 1920, 255, 1560, 315, {}, "Frame1", 3));
  f.controls.push_back(platform::forms::control("ReturnB", Kind::CommandButton, 6900, 120, 1095, 495, "戻る", {}, 4));
  auto table = platform::forms::control("MSFlexGrid1", Kind::Grid, 120, 780, 7920, 4275, {}, {}, 0);
  f.controls.push_back(table);
  return f;
}


// The controls are wired once here; load() does the work of each opening.
SlipListView::SlipListView(const HostProfile& host, PickContext& pick)
    : PickWindow(slipListForm()), model_(host, pick) {
  bind();
}

void SlipListView::bind() {
  auto* table = grid("MSFlexGrid1");
  // The stock list is wider than the grid: its last columns are scrolled to.
  setUpGrid(table, {.fixedWidth = 150, .rowHeight = 240, .headerRow = true, .sidewaysScrollBar = true});
  control<QLineEdit>("Text1")->setToolTip(QStringLiteral("絞り込む車両タイプを入力して下さい。"));
  // A click picks the clicked row, and the form unloads only when the model accepts the row.
  QObject::connect(table, &QTableView::clicked, &form(), [this](const QModelIndex& cell) { pickRow(cell.row()); });
  // Any key pressed in the grid picks its highlighted row; on an empty list it
  // closes the window.
  onKey(table, [](int) { return true; }, [this, table] {
    if (model_.pickByKey(currentRow(table))) form().unload();
  });
  // An option click switches the list and shows it again; the model ignores the click without the
  // switch.
  QObject::connect(control<QRadioButton>("Option1"), &QRadioButton::clicked, &form(), [this] {
    model_.chooseNewCars();
    showList();
  });
  QObject::connect(control<QRadioButton>("Option2"), &QRadioButton::clicked, &form(), [this] {
    model_.chooseStock();
    showList();
  });
  auto* filter = control<QLineEdit>("Text1");
  // Typing only stores the filter; the list is rebuilt when Enter is pressed.
  QObject::connect(filter, &QLineEdit::textEdited, &form(), [this](const QString& t) { model_.setFilter(t); });
  QObject::connect(filter, &QLineEdit::returnPressed, &form(), [this] {
    model_.List_p();
    showList();
  });
  // 戻る empties the answer before unloading.
  QObject::connect(control<QPushButton>("ReturnB"), &QPushButton::clicked, &form(), [this] {
    model_.cancel();
    form().unload();
  });
  // Closing by the close box empties the answer; other unloads, after a pick or 戻る, keep the
  // answer they already set.
  form().setQueryUnload([this](platform::forms::UnloadMode mode) {
    if (mode == platform::forms::UnloadMode::User) model_.cancel();
    return false;
  });
}

// Called from PickWindow::open() after the form is shown. Focus ends on the grid, so the first key
// press picks the highlighted row.
void SlipListView::load() {
  model_.open();
  control<QLabel>("Label1")->setText(model_.heading());
  control<QGroupBox>("Frame1")->setVisible(model_.kindFrameVisible());
  control<QLineEdit>("Text1")->setText(model_.filter());
  showOptions();
  showList();
  grid("MSFlexGrid1")->setFocus();
}

// Both buttons are set each time, so with VehicleOption::None neither is checked.
void SlipListView::showOptions() {
  setOption(control<QRadioButton>("Option1"), model_.vehicleOption() == SlipList::VehicleOption::NewCars);
  setOption(control<QRadioButton>("Option2"), model_.vehicleOption() == SlipList::VehicleOption::Stock);
}

void SlipListView::showList() { common::showListIn(grid("MSFlexGrid1"), model_.screen()); }

void SlipListView::pickRow(int row) {
  if (model_.pick(row)) form().unload();
}

}  // namespace pickers
