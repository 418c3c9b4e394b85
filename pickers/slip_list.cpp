/*
 * Chooses the list window 窓 shows from the host profile and Win_Mode, and describes that list's
 * table, filter, columns and order for common::ListScreen. It also turns a picked row into the
 * answer in Win_Ret. open() sets the heading and, for the vehicle request, the preselected kind,
 * rewriting Win_Mode to car or sin. List_p() then maps Win_Mode to a Kind and builds the matching
 * description. kind_ records the list actually shown, and answerColumn() reads it to choose which
 * column's text answers a pick.
 */
#include "pickers/slip_list.h"

#include "common/dbconn.h"
#include "common/ini.h"

namespace pickers {

using common::ListColumn;
using common::ListDescription;
using common::ListForm;
using common::ListKey;

namespace {

const QString kMit = QStringLiteral("mit");
const QString kCar = QStringLiteral("car");
const QString kSin = QStringLiteral("sin");

const QString kSlipNo = QStringLiteral("伝票番号");
const QString kStockNo = QStringLiteral("管理番号");
const QString kRecordNo = QStringLiteral("den_no");
const QString kRoutine = QStringLiteral("List_p");

// Newest first. Slip numbers are six-digit texts; ordering by value keeps a
// seventh digit above 999999. The terms are those of the saved slips' number
// index (schema::numberOrderTerms), which serves the list without a sort.
const std::vector<ListKey> kNewestFirst = {
    {.term = "CAST(den_no AS INTEGER) COLLATE BINARY", .descending = true, .nullable = false},
    {.term = "den_no", .descending = true, .nullable = false}};
// Oldest purchase first, through the stock table's list index.
const std::vector<ListKey> kOldestPurchaseFirst = {
    {.term = "idate"}, {.term = "iden_no"}, {.term = "rowid", .nullable = false}};
// A LIKE condition with backslash as its escape character; its parameter comes from
// platform::likeContaining.
const QString kTypeFilter = QStringLiteral(" LIKE ? ESCAPE '\\'");

// A saved-slip list from one of the host's slip tables: co is hidden by width 0, the date comes
// from that table's own date column, and rows run newest first.
ListDescription slips(const ListedSlips& listed, const QString& where) {
  return {.from = listed.table,
          .where = where,
          .columns = {{"co", "co", 0},
                      {kSlipNo, "den_no", 800, Qt::AlignHCenter},
                      {"日付", listed.dateColumn, 1200, Qt::AlignHCenter},
                      {"車名", "t3_9", 1700},
                      {"仕様", "t3_10", 1500},
                      {"使用者名", "t3_2", 1700}},
          .order = kNewestFirst,
          .routine = kRoutine};
}

// Lists unsold stock (inStockRule) in purchase order, oldest first.
ListDescription stockCars(const QString& filter, bool withType, int dateWidth) {
  ListDescription d{.from = "zaiko",
                    .where = inStockRule(),
                    .columns = {{"仕入日付", "idate", dateWidth},
                                {"車名", "t1_1", 1400},
                                {"仕様", "t1_2", 1400},
                                {"ミッション", "t1_3", 1000},
                                {"車体色", "t1_4", 1200},
                                {"初年度", "syonen", 700},
                                {"車検日", "date42"},
                                {"燃料", "gasu"}},
                    .order = kOldestPurchaseFirst,
                    .routine = kRoutine};
  // The filter narrows the list to types containing its text, ANDed to the in-stock rule.
  if (!filter.isEmpty()) {
    d.where += " AND taipu" + kTypeFilter;
    d.params = {platform::likeContaining(filter)};
  }
  // The type column is listed only when the host has the vehicle-kind switch.
  if (withType) d.columns.push_back({"タイプ", "taipu"});
  d.columns.push_back({"販売予定額", "hanbai", 1000, Qt::AlignRight, ListForm::Amount});
  // The stock number is the last column and the one a pick answers.
  d.columns.push_back({kStockNo, "iden_no"});
  return d;
}

// New-car records to take a vehicle from. co and den_no are hidden, but den_no stays in the list
// because it answers the pick.
ListDescription newCarsToTakeOver(const ListedSlips& records, const QString& filter) {
  ListDescription d{.from = records.table,
                    .columns = {{"co", "co", 0},
                                {kRecordNo, "den_no", 0},
                                {"車名", "t3_9", 1600},
                                {"仕様", "t3_10", 1600},
                                {"型式", "t3_11", 1400},
                                {"車体色", "t3_12", 1400},
                                {"タイプ", "yobi1"},
                                {"車両価格", "t5_1", 900, Qt::AlignRight, ListForm::Amount}},
                    .order = kNewestFirst,
                    .routine = kRoutine};
  if (!filter.isEmpty()) {
    // Here the filter is the whole condition, on yobi1; with no filter, every record is listed.
    d.where = "yobi1" + kTypeFilter;
    d.params = {platform::likeContaining(filter)};
  }
  return d;
}

}  // namespace

SlipList::SlipList(const HostProfile& host, PickContext& pick) : host_(host), pick_(pick) {}

// Each opening starts over: the heading and frame are set afresh, the filter is emptied and the
// list is built.
void SlipList::open() {
  // The setting that chooses the list and the list's first page in one read.
  platform::ReadTransaction together(common::MainDb());
  const QString& mode = pick_.Win_Mode;
  kindFrameVisible_ = false;
  // Without the switch, the heading has only two forms and Win_Mode stays as the screen set it.
  if (!host_.vehicleKindSwitch) {
    heading_ = mode == kMit ? QStringLiteral("登録 内容 修正") : QStringLiteral("車両 選択");
  } else if (mode == kMit) {
    heading_ = QStringLiteral("見積 伝票 修正");
  } else if (mode == kCar) {
    heading_ = QStringLiteral("車両 選択");
    kindFrameVisible_ = true;
    // When the host names a settings key holding the text True, new cars are preselected; no key,
    // or any other value, preselects stock.
    const bool newCars = host_.vehicleListKey && common::DBGetF(*host_.vehicleListKey) == QStringLiteral("True");
    option_ = newCars ? VehicleOption::NewCars : VehicleOption::Stock;
    // Win_Mode is rewritten to sin or car, so kindOfRequest() and the calling screen both see the
    // preselected kind.
    pick_.Win_Mode = newCars ? kSin : kCar;
  } else if (host_.listsSaleSlips) {
    heading_ = QStringLiteral("注文 伝票 修正");
  }
  filter_.clear();
  List_p();
}

// Ignored without the switch, because then Win_Mode alone names the list.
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

// Without the switch, mit lists new-car records to load and any other mode lists stock cars. With
// it, mit, car and sin each name their list, and any other mode lists sale slips when the host has
// them, otherwise nothing.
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
  // The filter applies only with the switch; otherwise it is ignored even if set.
  const QString filter = host_.vehicleKindSwitch ? filter_ : QString();
  ListDescription list;
  switch (kind) {
    case Kind::None: break;
    case Kind::Estimates: list = slips(host_.slips.estimates, host_.openEstimatesOnly ? openEstimatesRule() : QString()); break;
    case Kind::SaleSlips: list = slips(host_.slips.saleSlips, ""); break;
    case Kind::NewCarRecords: list = slips(host_.slips.newCarRecords, ""); break;
    case Kind::StockCars: list = stockCars(filter, host_.vehicleKindSwitch, host_.stockDateWidth); break;
    case Kind::NewCarsToTakeOver: list = newCarsToTakeOver(host_.slips.newCarRecords, filter); break;
  }
  // kind_ follows only a list that was shown. On a database error it keeps the previous kind,
  // which matches the rows the grid still holds.
  if (screen_.show(std::move(list))) kind_ = kind;
}

// Stock rows answer their stock number, new-car rows their den_no, and every other list its slip
// number column.
QString SlipList::answerColumn() const {
  switch (kind_) {
    case Kind::StockCars: return kStockNo;
    case Kind::NewCarsToTakeOver: return kRecordNo;
    default: return kSlipNo;
  }
}

bool SlipList::pick(int row) {
  if (!list().hasRow(row)) return false;
  pick_.Win_Ret = list().text(row, answerColumn());
  return true;
}

// A list with rows passes the row to pick(), which may refuse it: a row of -1 leaves the window
// open. An empty list always unloads with an empty answer.
bool SlipList::pickByKey(int row) {
  if (!list().rows.empty()) return pick(row);
  cancel();
  return true;
}

void SlipList::cancel() { pick_.Win_Ret.clear(); }

}  // namespace pickers
