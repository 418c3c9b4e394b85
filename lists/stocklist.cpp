#include "lists/stocklist.h"

#include "common/format.h"
#include "common/values.h"
#include "lists/vehiclepicture.h"
#include "platform/msgbox.h"

namespace lists {

using common::ListColumn;
using common::ListDescription;
using common::ListForm;
using common::ListKey;

namespace {

const QString kRoutine = QStringLiteral("Form_Setp");
const QString kUnsold = QStringLiteral("delfr = 0");

// Wide enough for "yyyy/mm/dd" whole in the font the grid really uses (the
// design's 1000 twips cut it short).
constexpr int kDateWidth = 1350;

// The list's columns: the fixed column comes before them.
const std::vector<ListColumn>& stockColumns() {
  static const std::vector<ListColumn> columns = {
      {"date", "idate", kDateWidth, Qt::AlignHCenter},
      {"t1_1", "t1_1", 1200},
      {"t1_2", "t1_2", 2000},
      {"t1_3", "t1_3", 1000},
      {"t1_4", "t1_4", 1600},
      {"syonen", "syonen", 800, Qt::AlignHCenter},
      {"date42", "date42", kDateWidth},
      {"gasu", "gasu", 8000},
      {"hanbai", "hanbai", 1000, Qt::AlignRight, ListForm::Amount},
      {"den_no", "den_no", 0},
      {"pic_print", "pic_print", 0},
  };
  return columns;
}

// Oldest purchase first, through the stock table's list index; the row id
// orders cars bought on one day under one number.
const std::vector<ListKey> kOldestPurchaseFirst = {
    {.term = "idate"}, {.term = "iden_no"}, {.term = "rowid", .nullable = false}};
const std::vector<ListKey> kTableOrder = {{.term = "rowid", .nullable = false}};

ListDescription stock(const QString& where, const platform::Params& params, std::vector<ListKey> order) {
  return {.from = "zaiko",
          .where = where,
          .params = params,
          .columns = stockColumns(),
          .order = std::move(order),
          .routine = kRoutine};
}

QString yen(const QString& text) { return common::formatNumber(common::N_chk(text), common::fmt::YenZero); }

}  // namespace

QString searchedColumn(StockSearch search) {
  switch (search) {
    case StockSearch::Name: return QStringLiteral("t1_1");
    case StockSearch::Mission: return QStringLiteral("t1_3");
    case StockSearch::Colour: return QStringLiteral("t1_4");
    case StockSearch::Fuel: return QStringLiteral("gasu");
    case StockSearch::Price: break;
  }
  return {};
}

void StockList::show(ListDescription list) { screen_.show(std::move(list)); }

void StockList::Zaiko_List_p() { show(stock(kUnsold, {}, kOldestPurchaseFirst)); }

void StockList::textSearch() {
  if (search_ == StockSearch::Price) {
    show(screen_.description());
    return;
  }
  show(stock(kUnsold + " AND matches_pattern(" + searchedColumn(search_) + ", ?)",
             {platform::patternContaining(Text1)}, kOldestPurchaseFirst));
}

void StockList::priceSearch() {
  Text3 = yen(Text3);
  // Read in table order: "+delfr" keeps the engine from the purchase-order
  // index, which would have it sort every unsold car before the first page.
  show(stock("+" + kUnsold + " AND hanbai BETWEEN ? AND ?",
             {common::fieldValue(common::N_chk(Text2)), common::fieldValue(common::N_chk(Text3))}, kTableOrder));
}

void StockList::leaveLowerPrice() { Text2 = yen(Text2); }

void StockList::chooseSearch(StockSearch search) {
  search_ = search;
  Zaiko_List_p();
  const bool hadText = !Text1.isEmpty();
  Text1.clear();
  if (hadText) textSearch();
  Text2.clear();
  Text3.clear();
}

bool StockList::pickRow(int row) {
  const platform::forms::GridData& rows = screen_.list();
  if (!rows.hasRow(row)) {
    platform::msgBox(QStringLiteral("データ無し"));
    return false;
  }
  chosen_.Label7 = rows.text(row, "date");
  chosen_.Label8 = rows.text(row, "t1_1") + QStringLiteral("　") + rows.text(row, "t1_2");
  chosen_.Label9 = rows.text(row, "syonen");
  chosen_.Label10 = rows.text(row, "den_no");
  chosen_.Label5 = rows.text(row, "pic_print");
  return true;
}

QImage StockList::Pic_Mend_p() const { return vehiclePicture(chosen_.Label5); }

}  // namespace lists
