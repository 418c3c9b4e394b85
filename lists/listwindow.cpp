#include "lists/listwindow.h"

#include <QAbstractButton>
#include <QTableView>

#include <vector>

#include "common/dbconn.h"
#include "common/frame.h"
#include "common/geometry.h"
#include "platform/forms_pickwindow.h"

namespace lists {
namespace {

constexpr int kFixedColumn = 150;  // twips
constexpr int kF4 = 115;

}  // namespace

ListWindow::ListWindow(const platform::forms::FormSpec& spec, const QString& program, const QStringList& layout,
                       size_t withFont, common::DatabaseSteps databases)
    : form_(std::make_unique<platform::forms::Form>(spec)) {
  form_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  grid_ = platform::forms::listGrid(*form_, QStringLiteral("MSFlexGrid1"));
  // The grid has no headings to narrow its columns by, and its columns are
  // wider than it (the stock list's price lies beyond its 8000-twip fuel
  // column): a scroll bar shows there is more and brings it into view.
  platform::forms::setUpGrid(
      grid_, {.fixedWidth = kFixedColumn, .rowHeight = 250, .headerRow = false, .sidewaysScrollBar = true});
  grid_->hide();

  frame_ = new common::Frame(*form_, program, common::menuScreenOpening(databases));
  std::vector<QWidget*> scaled;
  for (const QString& name : layout)
    scaled.push_back(name == QLatin1String("MSFlexGrid1") ? grid_ : form_->control(name));
  frame_->geometry()->setControls(scaled, withFont);
  connect(form_.get(), &platform::forms::Form::resized, this, [this] { setListColumns(); });
  frame_->setOwnKeys([this](int code) {
    if (code != kF4) return ownKey(code);
    form_->control<QAbstractButton>("BPrint")->click();
    return true;
  });
  frame_->setEndButton(form_->control<QAbstractButton>("BEnd"));
  frame_->setHelpButton(form_->control<QAbstractButton>("ヘルプ"));
}

ListWindow::~ListWindow() = default;

void ListWindow::Form_Setp(common::ListScreen& list) {
  shown_ = &list;
  common::showListIn(grid_, list);
  grid_->setVisible(!list.list().rows.empty());
  setListColumns();
}

void ListWindow::setListColumns() {
  if (!shown_) return;
  std::vector<int> widths;
  for (const platform::forms::GridColumn& column : shown_->list().columns) widths.push_back(column.width);
  common::scaleListColumns(grid_, *frame_->geometry(), kFixedColumn, widths);
}

}  // namespace lists
