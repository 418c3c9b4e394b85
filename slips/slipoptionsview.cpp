#include "slips/slipoptionsview.h"

#include <QHeaderView>
#include <QTableWidget>

#include "platform/forms.h"
#include "platform/forms_fit.h"

namespace slips {
namespace {

constexpr int kRowTwips = 200;

// A cell whose figure shows whole, as in every grid (wholeCellFont): its font
// is worked out for the column's width at the time it is drawn.
class FigureCell : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;
  QVariant data(int role) const override {
    if (role == Qt::FontRole && tableWidget()) {
      const QVariant whole = platform::forms::wholeCellFont(*tableWidget(), column(), text());
      if (whole.isValid()) return whole;
    }
    return QTableWidgetItem::data(role);
  }
};

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* item = new FigureCell(text);
  item->setTextAlignment(alignment);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

// Whether row `r` shows `line` already, as cell() made it.
bool rowShows(const QTableWidget& grid, int r, const SlipOptionLine& line) {
  const auto shows = [&](int column, const QString& text) {
    const QTableWidgetItem* item = grid.item(r, column);
    return item && item->text() == text;
  };
  return shows(0, QString()) && shows(1, QString::number(line.id)) && shows(2, line.na) && shows(3, line.kin);
}

}  // namespace

void showOptionGrid(QTableWidget* grid, const std::vector<SlipOptionLine>& lines) {
  if (!grid) return;
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The grids are shown again after every key: a setting set again lays the
  // grid out again, so each is set where it differs, and a row already
  // showing its line is not filled again (a cell replaced repaints).
  if (grid->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (grid->verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded) grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QHeaderView* columns = grid->horizontalHeader();
  for (int c = 0; c < columns->count(); ++c)
    if (columns->sectionResizeMode(c) != QHeaderView::Interactive) {
      columns->setSectionResizeMode(QHeaderView::Interactive);
      break;
    }
  const int rowHeight = std::max(platform::forms::pixels(kRowTwips), 1);
  if (grid->verticalHeader()->defaultSectionSize() != rowHeight) grid->verticalHeader()->setDefaultSectionSize(rowHeight);
  grid->setRowCount(int(lines.size()));
  for (int r = 0; r < int(lines.size()); ++r) {
    const SlipOptionLine& line = lines[size_t(r)];
    if (rowShows(*grid, r, line)) continue;
    grid->setItem(r, 0, cell(QString()));
    grid->setItem(r, 1, cell(QString::number(line.id)));
    grid->setItem(r, 2, cell(line.na));
    grid->setItem(r, 3, cell(line.kin, Qt::AlignRight | Qt::AlignVCenter));
  }
}

}  // namespace slips
