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

}  // namespace

void showOptionGrid(QTableWidget* grid, const std::vector<SlipOptionLine>& lines) {
  if (!grid) return;
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The grids are shown again after every key: a scroll-bar policy set again
  // lays the grid out again, so it is set when it differs.
  if (grid->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (grid->verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded) grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid->verticalHeader()->setDefaultSectionSize(std::max(platform::forms::pixels(kRowTwips), 1));
  grid->setRowCount(int(lines.size()));
  for (int r = 0; r < int(lines.size()); ++r) {
    const SlipOptionLine& line = lines[size_t(r)];
    grid->setItem(r, 0, cell(QString()));
    grid->setItem(r, 1, cell(QString::number(line.id)));
    grid->setItem(r, 2, cell(line.na));
    grid->setItem(r, 3, cell(line.kin, Qt::AlignRight | Qt::AlignVCenter));
  }
}

}  // namespace slips
