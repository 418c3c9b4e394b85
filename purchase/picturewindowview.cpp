/*
 * Lays out the "画像処理" window from a form spec and connects its controls to a PictureWindow model.
 * Button, check box and list events call the model's handlers. After each change the model calls
 * showModel, which copies the file list, selection, labels, tick and image into the controls. The
 * flag showing_ keeps list events raised during that copy from reaching the model again.
 */
#include "purchase/picturewindowview.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "common/pictureview.h"

namespace purchase {

using platform::forms::control;
using platform::forms::Kind;

platform::forms::FormSpec pictureWindowForm() {
  platform::forms::FormSpec f = platform::forms::pickWindowForm(
      QStringLiteral("prin"), QStringLiteral("画像処理"), 8700, 5685, QRect(240, 180, 2400, 420),
      QStringLiteral("画 像 処 理"));
  f.controls.push_back(control("Label29", Kind::Label, 2880, 240, 1095, 300));
  f.controls.push_back(control("Label2", Kind::Label, 4080, 240, 2880, 300));
  f.controls.push_back(control("ReturnB", Kind::CommandButton, 7200, 120, 1335, 495, "戻る ESC", {}, 3));
  f.controls.push_back(control("Frame1", Kind::Frame, 120, 780, 3000, 4740, "ファイル名"));
  f.controls.push_back(control("File1", Kind::Grid, 120, 270, 2760, 3300, {}, "Frame1", 0));
  f.controls.push_back(control("Check1", Kind::CheckBox, 120, 3660, 2760, 300, "見積書に使用", "Frame1", 1));
  f.controls.push_back(control("Command2", Kind::CommandButton, 120, 4080, 1275, 495, "削　除", "Frame1", 4));
  f.controls.push_back(control("AddB", Kind::CommandButton, 1605, 4080, 1275, 495, "追　加", "Frame1", 2));
  f.controls.push_back(control("Frame2", Kind::Frame, 3240, 780, 5295, 4740, "画像"));
  f.controls.push_back(control("Image1", Kind::Picture, 120, 270, 5055, 4350, {}, "Frame2"));
  return f;
}

// The wrapped close first runs the host's own close, if there is one, and then unloads this form;
// it captures this, so it may only run while the view exists.
PictureWindowHost PictureWindowView::withClose(PictureWindowHost host) {
  host.close = [this, close = std::move(host.close)] {
    if (close) close();
    form().unload();
  };
  return host;
}

PictureWindowView::PictureWindowView(PictureWindowHost host, common::FileChooser chooser)
    : PickWindow(pictureWindowForm()),
      model_(withClose(std::move(host)), chooser ? std::move(chooser) : common::openFileDialogChooser(&form())) {
  bind();
}

void PictureWindowView::bind() {
  // Only 戻る (or Esc) closes the window.
  form().setQueryUnload([](platform::forms::UnloadMode mode) { return mode == platform::forms::UnloadMode::User; });
  auto* back = control<QPushButton>("ReturnB");
  form().setCancelButton(back);
  form().setKeyPreview([](int, Qt::KeyboardModifiers) { return false; });
  QObject::connect(back, &QPushButton::clicked, &form(), [this] { model_.ReturnB_Click(); });
  QObject::connect(control<QPushButton>("AddB"), &QPushButton::clicked, &form(), [this] { model_.AddB_Click(); });
  QObject::connect(control<QPushButton>("Command2"), &QPushButton::clicked, &form(),
                   [this] { model_.Command2_Click(); });
  auto* check = control<QCheckBox>("Check1");
  QObject::connect(check, &QCheckBox::clicked, &form(), [this](bool ticked) { model_.Check1_MouseUp(ticked); });

  QTableView* list = grid("File1");
  platform::forms::setUpGrid(list, {.fixedWidth = 0, .rowHeight = 240, .headerRow = false});
  QObject::connect(list, &QTableView::clicked, &form(), [this](const QModelIndex& cell) {
    // Selections made by showModel would otherwise feed back into File1_Click.
    if (!showing_) model_.File1_Click(cell.row());
  });
  // Moving through the list with keys picks the row the cursor lands on.
  platform::forms::afterKey(list, [this, list] {
    if (!showing_) model_.File1_Click(platform::forms::currentRow(list));
  });
  // The listener is set after every connection, so the first redraw finds the controls ready.
  model_.setListener([this] { showModel(); });
}

void PictureWindowView::showModel() {
  showing_ = true;
  QTableView* list = grid("File1");
  platform::forms::GridData data;
  data.columns = {{QString(), 2600, Qt::AlignLeft}};
  for (const QString& name : model_.files()) data.rows.push_back({name});
  platform::forms::fillGrid(list, data);
  // The list selection follows the model; with no picked entry it is cleared.
  if (model_.selected() >= 0) list->selectRow(model_.selected());
  else list->clearSelection();
  control<QLabel>("Label29")->setText(model_.stockNumber());
  auto* label2 = control<QLabel>("Label2");
  label2->setText(model_.estimatePicture());
  label2->setVisible(model_.estimatePictureVisible());
  control<QCheckBox>("Check1")->setChecked(model_.ticked());
  common::showPictureIn(control<QLabel>("Image1"), model_.picture());
  showing_ = false;
}

void PictureWindowView::load() {
  model_.Form_Load();
  // Form_Load runs first, so its redraw shows an empty list until Form_Activate has read the
  // folder and files.
  model_.Form_Activate();
  grid("File1")->setFocus();
}

}  // namespace purchase
