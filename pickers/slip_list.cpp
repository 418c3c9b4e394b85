#include "pickers/slip_list.h"

#include <charconv>
#include <functional>
#include <string>

#include "common/dbconn.h"
#include "common/format.h"
#include "common/ini.h"
#include "pickers/routines.h"

namespace pickers {

using platform::forms::GridData;
using platform::forms::GridColumn;
using platform::forms::GridRows;
namespace {

const QString kMit = QStringLiteral("mit");
const QString kCar = QStringLiteral("car");
const QString kSin = QStringLiteral("sin");

const QString kSlipNo = QStringLiteral("伝票番号");
const QString kStockNo = QStringLiteral("管理番号");
const QString kRecordNo = QStringLiteral("den_no");

// Slip numbers are six-digit texts; ordering by value keeps a seventh digit
// above 999999. The terms are those of the saved slips' number index
// (schema::numberOrderTerms), which serves the list without a sort, and the
// next page starts after the last row read through the same index.
const QString kNewestFirst = QStringLiteral(" ORDER BY CAST(den_no AS INTEGER) COLLATE BINARY DESC, den_no DESC");
const QString kNumberValue = QStringLiteral("CAST(den_no AS INTEGER)");
// Written so that the index searches to the place (a row value would scan).
const QString kAfterLastRead =
    QStringLiteral("CAST(den_no AS INTEGER) COLLATE BINARY <= ? AND (CAST(den_no AS INTEGER) < ? OR den_no < ?)");
// Enough rows to fill the window, read before it shows; then pages of more.
constexpr int kFirstPage = 100;
constexpr int kNextPage = 2000;
const QString kTypeFilter = QStringLiteral(" LIKE ? ESCAPE '\\'");

struct Source {
  QString sql;
  platform::Params params;
  std::vector<GridColumn> columns;
  int amountColumn = -1;  // shown "#,##0"
  // Read newest first a page at a time: the columns, the table, the
  // conditions.
  QString select, from, where;
};

Source slips(const ListedSlips& listed, const QString& where) {
  Source s;
  s.select = "co, den_no, " + listed.dateColumn + ", t3_9, t3_10, t3_2";
  s.from = listed.table;
  s.where = where;
  s.columns = {{"co", 0},
               {kSlipNo, 800, Qt::AlignHCenter},
               {"日付", 1200, Qt::AlignHCenter},
               {"車名", 1700},
               {"仕様", 1500},
               {"使用者名", 1700}};
  return s;
}

Source stockCars(const QString& filter, bool withType, int dateWidth) {
  Source s;
  s.sql = QStringLiteral(
      "SELECT idate, t1_1, t1_2, t1_3, t1_4, syonen, date42, gasu, %1hanbai, iden_no FROM zaiko "
      "WHERE delfr = 0")
              .arg(withType ? "taipu, " : "");
  if (!filter.isEmpty()) {
    s.sql += " AND taipu" + kTypeFilter;
    s.params = {platform::likeContaining(filter)};
  }
  s.sql += " ORDER BY idate, iden_no";
  s.columns = {{"仕入日付", dateWidth}, {"車名", 1400},    {"仕様", 1400}, {"ミッション", 1000},
               {"車体色", 1200},        {"初年度", 700},   {"車検日"},     {"燃料"}};
  if (withType) s.columns.push_back({"タイプ"});
  s.amountColumn = int(s.columns.size());
  s.columns.push_back({"販売予定額", 1000, Qt::AlignRight});
  s.columns.push_back({kStockNo});
  return s;
}

Source newCarsToTakeOver(const ListedSlips& records, const QString& filter) {
  Source s;
  s.select = "co, den_no, t3_9, t3_10, t3_11, t3_12, yobi1, t5_1";
  s.from = records.table;
  if (!filter.isEmpty()) {
    s.where = "yobi1" + kTypeFilter;
    s.params = {platform::likeContaining(filter)};
  }
  s.columns = {{"co", 0},      {kRecordNo, 0},  {"車名", 1600}, {"仕様", 1600},
               {"型式", 1400}, {"車体色", 1400}, {"タイプ"},    {"車両価格", 900, Qt::AlignRight}};
  s.amountColumn = 7;
  return s;
}

QByteArrayView wholeNumber(qint64 n, char (&digits)[24]) {
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  return QByteArrayView(digits, end - digits);
}

// The rows go straight from the query into the list's one copy: texts as
// stored, numbers as a recordset shows them, the amount column formatted.
// Columns past the shown ones are not shown; `each` sees every row.
int readInto(GridRows& rows, const QString& sql, const platform::Params& params, int shown, int amountColumn,
             const std::function<void(const platform::RowView&)>& each = {}) {
  int read = 0;
  char digits[24];
  common::MainDb().readRows(sql, params, [&](const platform::RowView& row) {
    for (int i = 0; i < shown; ++i) {
      if (i == amountColumn) rows.addCell(amountText(row.value(i), common::fmt::YenZero));
      else if (row.isText(i)) rows.addCell(row.utf8(i));
      else if (row.isNull(i)) rows.addCell(QByteArrayView());
      else if (row.isInteger(i)) rows.addCell(wholeNumber(row.integer(i), digits));
      else rows.addCell(row.value(i).toString());
    }
    rows.endRow();
    if (each) each(row);
    ++read;
  });
  return read;
}

GridData read(const Source& source) {
  GridData data;
  data.columns = source.columns;
  readInto(data.rows, source.sql, source.params, int(source.columns.size()), source.amountColumn);
  return data;
}

}  // namespace

SlipList::SlipList(const HostProfile& host, PickContext& pick) : host_(host), pick_(pick) {}

void SlipList::open() {
  const QString& mode = pick_.Win_Mode;
  kindFrameVisible_ = false;
  if (!host_.vehicleKindSwitch) {
    heading_ = mode == kMit ? QStringLiteral("登録 内容 修正") : QStringLiteral("車両 選択");
  } else if (mode == kMit) {
    heading_ = QStringLiteral("見積 伝票 修正");
  } else if (mode == kCar) {
    heading_ = QStringLiteral("車両 選択");
    kindFrameVisible_ = true;
    const bool newCars = host_.vehicleListKey && common::DBGetF(*host_.vehicleListKey) == QStringLiteral("True");
    option_ = newCars ? VehicleOption::NewCars : VehicleOption::Stock;
    pick_.Win_Mode = newCars ? kSin : kCar;
  } else if (host_.listsSaleSlips) {
    heading_ = QStringLiteral("注文 伝票 修正");
  }
  filter_.clear();
  List_p();
}

void SlipList::chooseNewCars() {
  if (!host_.vehicleKindSwitch) return;
  option_ = VehicleOption::NewCars;
  pick_.Win_Mode = kSin;
  List_p();
}

void SlipList::chooseStock() {
  if (!host_.vehicleKindSwitch) return;
  option_ = VehicleOption::Stock;
  pick_.Win_Mode = kCar;
  List_p();
}

SlipList::Kind SlipList::kindOfRequest() const {
  const QString& mode = pick_.Win_Mode;
  if (!host_.vehicleKindSwitch) return mode == kMit ? Kind::NewCarRecords : Kind::StockCars;
  if (mode == kMit) return Kind::Estimates;
  if (mode == kCar) return Kind::StockCars;
  if (mode == kSin) return Kind::NewCarsToTakeOver;
  return host_.listsSaleSlips ? Kind::SaleSlips : Kind::None;
}

void SlipList::List_p() {
  const Kind kind = kindOfRequest();
  const QString filter = host_.vehicleKindSwitch ? filter_ : QString();
  Source source;
  switch (kind) {
    case Kind::None: break;
    case Kind::Estimates: source = slips(host_.slips.estimates, host_.openEstimatesOnly ? "idelfr = 0" : ""); break;
    case Kind::SaleSlips: source = slips(host_.slips.saleSlips, ""); break;
    case Kind::NewCarRecords: source = slips(host_.slips.newCarRecords, ""); break;
    case Kind::StockCars: source = stockCars(filter, host_.vehicleKindSwitch, host_.stockDateWidth); break;
    case Kind::NewCarsToTakeOver: source = newCarsToTakeOver(host_.slips.newCarRecords, filter); break;
  }
  GridData held = std::move(list_);
  Paging heldPaging = std::move(paging_);
  list_ = GridData{};
  list_.columns = source.columns;
  paging_ = Paging{};
  try {
    if (!source.select.isEmpty()) {
      paging_ = {.select = source.select, .from = source.from, .where = source.where, .params = source.params,
                 .amountColumn = source.amountColumn};
      readPage(kFirstPage);
    } else if (!source.sql.isEmpty()) {
      readInto(list_.rows, source.sql, source.params, int(source.columns.size()), source.amountColumn);
    }
    kind_ = kind;
  } catch (const platform::DbError& e) {
    list_ = std::move(held);
    paging_ = std::move(heldPaging);
    showRoutineError(QStringLiteral("List_p"), e);
  }
}

// The next `rows` slips after the last one read, through the number index.
void SlipList::readPage(int rows) {
  QString where = paging_.where;
  platform::Params params = paging_.params;
  if (paging_.lastNumber.isValid()) {
    where += (where.isEmpty() ? "" : " AND ") + kAfterLastRead;
    params << paging_.lastValue << paging_.lastValue << paging_.lastNumber;
  }
  params << rows;
  const int shown = int(list_.columns.size());
  // The number's value comes last, not shown: where the next page starts.
  const QString sql = "SELECT " + paging_.select + ", " + kNumberValue + " FROM " + paging_.from +
                      (where.isEmpty() ? QString() : " WHERE " + where) + kNewestFirst + " LIMIT ?";
  qint64 lastValue = 0;
  std::string lastNumber;
  const int read = readInto(list_.rows, sql, params, shown, paging_.amountColumn, [&](const platform::RowView& row) {
    lastValue = row.integer(shown);
    const QByteArrayView number = row.utf8(1);
    lastNumber.assign(number.data(), size_t(number.size()));
  });
  if (read > 0) {
    paging_.lastValue = lastValue;
    paging_.lastNumber = QString::fromStdString(lastNumber);
  }
  paging_.more = read == rows;
}

void SlipList::readMoreRows() {
  if (!paging_.more) return;
  try {
    readPage(kNextPage);
  } catch (const platform::DbError& e) {
    paging_.more = false;
    showRoutineError(QStringLiteral("List_p"), e);
  }
}

QString SlipList::answerColumn() const {
  switch (kind_) {
    case Kind::StockCars: return kStockNo;
    case Kind::NewCarsToTakeOver: return kRecordNo;
    default: return kSlipNo;
  }
}

bool SlipList::pick(int row) {
  if (!list_.hasRow(row)) return false;
  pick_.Win_Ret = list_.text(row, answerColumn());
  return true;
}

void SlipList::cancel() { pick_.Win_Ret.clear(); }

}  // namespace pickers
