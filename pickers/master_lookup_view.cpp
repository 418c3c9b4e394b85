/*
 * Builds the tokui form spec and wires it to a MasterLookup model. A click or Enter on the grid
 * picks a row, an edit of the search box rebuilds the list, and Escape closes the window. On load
 * the model reads its request first. The heading, the search box's visibility and the window size
 * follow from that request, and only then is the list built and shown, with the focus on the grid.
 */
#include "pickers/master_lookup_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "platform/forms_pickwindow.h"
#include "platform/forms.h"
#include "platform/keys.h"

namespace pickers {

using platform::forms::PickWindow;
using platform::forms::setUpGrid;
using platform::forms::currentRow;
using platform::forms::onKey;
using platform::forms::pickWindowForm;

using platform::forms::Kind;
using platform::forms::pixels;

namespace {
// Twips used in place of the spec's width for the short lists that narrow() reports.
constexpr int kNarrowWidth = 4300;
constexpr int kNarrowGridWidth = 3600;

}  // namespace

platform::forms::FormSpec masterLookupForm() {
  platform::forms::FormSpec f = pickWindowForm(QStringLiteral("tokui"), QStringLiteral("ウィンドウ処理"), 6225, 5010,
                                               QRect(375, 300, 2400, 360));
  f.controls.push_back(platform::forms::control("Label2", Kind::Label, 3000, 150, 2400, 255, "検索文字（漢字）"));
  // Tab index 1 follows the grid's 0. The box takes at most 20 characters.
  auto search = platform::forms::control("Text1", Kind::TextBox, 3000, 420, 2850, 315, {}, {}, 1);
  search.maxLength = 20;
  f.controls.push_back(search);
  f.controls.push_back(platform::forms::control("MSFlexGrid1", Kind::Grid, 375, 1080, 5475, 3495, {}, {}, 0));
  return f;
}

MasterLookupView::MasterLookupView(PickContext& pick) : PickWindow(masterLookupForm()), model_(pick) {
  bind();
}

void MasterLookupView::bind() {
  auto* table = grid("MSFlexGrid1");
  setUpGrid(table, {.fixedWidth = 200, .rowHeight = 250, .headerRow = false});
  // A click on any cell picks that cell's row; a successful pick unloads the form.
  QObject::connect(table, &QTableView::clicked, &form(), [this](const QModelIndex& cell) { pickRow(cell.row()); });
  onKey(table, [](int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; },
        [this, table] { pickRow(currentRow(table)); });
  QObject::connect(control<QLineEdit>("Text1"), &QLineEdit::textEdited, &form(), [this](const QString& text) {
    model_.search(text);
    showList();
  });
  // Escape unloads the window without a pick, so Win_Ret stays as load or the last build left it.
  // Every other key returns false and passes on.
  form().setKeyPreview([this](int key, Qt::KeyboardModifiers) {
    if (key != platform::vk::Escape) return false;
    form().unload();
    return true;
  });
}

void MasterLookupView::load() {
  model_.load();
  control<QLabel>("Label1")->setText(model_.heading());
  control<QLineEdit>("Text1")->setText(model_.searchText());
  // The search label and box are shown only for the requests that filter on the text.
  for (const char* name : {"Label2", "Text1"}) control<QWidget>(name)->setVisible(model_.searchVisible());
  // The layout comes before activate, because the size depends only on the request that load has
  // just read.
  applyLayout();
  model_.activate();
  showList();
  grid("MSFlexGrid1")->setFocus();
}

void MasterLookupView::applyLayout() {
  const auto& spec = form().spec();
  const bool narrow = model_.narrow();
  form().setFixedSize(pixels(narrow ? kNarrowWidth : spec.width), pixels(spec.height));
  auto* table = grid("MSFlexGrid1");
  // The grid is the last control masterLookupForm adds, so back() gives its size. A control added
  // after the grid would make this resize use the wrong row.
  const auto& row = spec.controls.back();
  table->resize(pixels(narrow ? kNarrowGridWidth : row.width), pixels(row.height));
}

void MasterLookupView::showList() { common::showListIn(grid("MSFlexGrid1"), model_.screen()); }

void MasterLookupView::pickRow(int row) {
  // NoData leaves the window open, since the model has already shown its message.
  if (model_.pick(row) == MasterLookup::PickResult::Picked) form().unload();
}

}  // namespace pickers
