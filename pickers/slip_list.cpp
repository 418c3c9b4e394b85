#include "pickers/slip_list.h"

#include "common/dbconn.h"
#include "common/format.h"
#include "common/ini.h"
#include "pickers/routines.h"

namespace pickers {

using platform::forms::GridData;
using platform::forms::GridColumn;
namespace {

const QString kMit = QStringLiteral("mit");
const QString kCar = QStringLiteral("car");
const QString kSin = QStringLiteral("sin");

const QString kSlipNo = QStringLiteral("伝票番号");
const QString kStockNo = QStringLiteral("管理番号");
const QString kRecordNo = QStringLiteral("den_no");

// Slip numbers are six-digit texts; ordering by value keeps a seventh digit
// above 999999. The terms are those of the saved slips' number index
// (schema::numberOrderTerms), which serves the list without a sort.
const QString kNewestFirst = QStringLiteral(" ORDER BY CAST(den_no AS INTEGER) COLLATE BINARY DESC, den_no DESC");
const QString kTypeFilter = QStringLiteral(" LIKE ? ESCAPE '\\'");

struct Source {
  QString sql;
  platform::Params params;
  std::vector<GridColumn> columns;
  int amountColumn = -1;  // shown "#,##0"
};

Source slips(const ListedSlips& listed, const QString& where) {
  Source s;
  s.sql = "SELECT co, den_no, " + listed.dateColumn + ", t3_9, t3_10, t3_2 FROM " + listed.table + where +
          kNewestFirst;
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
  s.sql = "SELECT co, den_no, t3_9, t3_10, t3_11, t3_12, yobi1, t5_1 FROM " + records.table;
  if (!filter.isEmpty()) {
    s.sql += " WHERE yobi1" + kTypeFilter;
    s.params = {platform::likeContaining(filter)};
  }
  s.sql += kNewestFirst;
  s.columns = {{"co", 0},      {kRecordNo, 0},  {"車名", 1600}, {"仕様", 1600},
               {"型式", 1400}, {"車体色", 1400}, {"タイプ"},    {"車両価格", 900, Qt::AlignRight}};
  s.amountColumn = 7;
  return s;
}

// The rows go straight from the query into the list's one copy: texts as
// stored, numbers as a recordset shows them, the amount column formatted.
GridData read(const Source& source) {
  GridData data;
  data.columns = source.columns;
  common::MainDb().readRows(source.sql, source.params, [&](const platform::RowView& row) {
    for (int i = 0; i < row.columnCount(); ++i) {
      if (i == source.amountColumn) data.rows.addCell(amountText(row.value(i), common::fmt::YenZero));
      else if (row.isText(i)) data.rows.addCell(row.utf8(i));
      else if (row.isNull(i)) data.rows.addCell(QByteArrayView());
      else if (row.isInteger(i)) data.rows.addCell(QByteArrayView(QByteArray::number(row.integer(i))));
      else data.rows.addCell(row.value(i).toString());
    }
    data.rows.endRow();
  });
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
    const bool newCars = common::DBGetF(host_.vehicleListKey) == QStringLiteral("True");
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
  try {
    switch (kind) {
      case Kind::None: list_ = GridData{}; break;
      case Kind::Estimates:
        list_ = read(slips(host_.slips.estimates, host_.openEstimatesOnly ? " WHERE idelfr = 0" : ""));
        break;
      case Kind::SaleSlips: list_ = read(slips(host_.slips.saleSlips, "")); break;
      case Kind::NewCarRecords: list_ = read(slips(host_.slips.newCarRecords, "")); break;
      case Kind::StockCars:
        list_ = read(stockCars(filter, host_.vehicleKindSwitch, host_.stockDateWidth));
        break;
      case Kind::NewCarsToTakeOver: list_ = read(newCarsToTakeOver(host_.slips.newCarRecords, filter)); break;
    }
    kind_ = kind;
  } catch (const platform::DbError& e) {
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
