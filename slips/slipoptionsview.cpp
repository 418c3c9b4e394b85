#include "slips/slipoptionsview.h"

#include <QHeaderView>
#include <QTableWidget>

#include "platform/forms.h"

namespace slips {
namespace {

constexpr int kRowTwips = 200;

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* item = new QTableWidgetItem(text);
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
