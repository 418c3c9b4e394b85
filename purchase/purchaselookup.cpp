/*
 * Reads the list shown by the purchase screen's lookup window and writes the user's pick back. The
 * list depends on the mode text in the shared pick context. load() turns Win_Mode into a Mode and
 * clears Win_Ret. It then either reads a whole master table ordered by co, or hands the unsold-car
 * description to a ListScreen that reads by pages. list() returns whichever of the two lists the
 * mode uses. pick() reads rows from that list, so it only makes sense after load().
 */
#include "purchase/purchaselookup.h"

#include "common/dbconn.h"
#include "common/listscreen.h"
#include "common/procerror.h"
#include "platform/msgbox.h"

namespace purchase {

using platform::forms::GridColumn;
using platform::forms::kStandardWidth;

namespace {

using Mode = PurchaseLookup::Mode;

// Exact, case-sensitive match; any other text, empty included, gives Unknown.
Mode modeOf(const QString& text) {
  static const std::pair<const char*, Mode> kModes[] = {{"mt", Mode::Transmission},
                                                        {"siire", Mode::Supplier},
                                                        {"syuuri", Mode::RepairItem},
                                                        {"syamei1", Mode::Maker},
                                                        {"zaiko", Mode::Stock}};
  for (const auto& [name, mode] : kModes)
    if (text == QLatin1String(name)) return mode;
  return Mode::Unknown;
}

// Stock and Unknown have no master table; readList is only reached for the four master modes.
QString masterTable(Mode mode) {
  switch (mode) {
    case Mode::Transmission: return QStringLiteral("mt");
    case Mode::Supplier: return QStringLiteral("siire");
    case Mode::RepairItem: return QStringLiteral("syuuri");
    case Mode::Maker: return QStringLiteral("syamei1");
    default: return QString();
  }
}

// The unsold cars, oldest purchase first, read a page at a time through the
// stock table's list index.
common::ListDescription unsoldCars() {
  return {.from = QStringLiteral("zaiko"),
          .where = QStringLiteral("delfr = 0"),
          .columns = {{"idate", "substr(idate, 1, 10)", 1000},
                      {"t1_1", "t1_1", 1400},
                      {"t1_2", "t1_2", 2600},
                      {"na", "iden_no", kStandardWidth}},
          .order = {{.term = "idate"}, {.term = "iden_no"}, {.term = "rowid", .nullable = false}},
          .routine = QStringLiteral("Form_Load")};
}

// Maker rows come from the maintenance database, the rest from the main one. The columns are the
// table's own fields at standard width. The first is then 1500 and the second 3500 for makers or
// 2800 otherwise, and every value is kept as text.
GridData readList(Mode mode) {
  GridData data;
  platform::Database& db = mode == Mode::Maker ? common::SeibiDb() : common::MainDb();
  common::requireOpen(db);
  platform::Recordset rs = db.snapshot("SELECT * FROM " + masterTable(mode) + " ORDER BY co");
  for (const QString& name : rs.fieldNames()) data.columns.push_back({name, kStandardWidth});
  if (data.columns.size() > 0) data.columns[0].width = 1500;
  if (data.columns.size() > 1) data.columns[1].width = mode == Mode::Maker ? 3500 : 2800;
  data.rows.reserve(size_t(rs.count()));
  for (; !rs.eof(); rs.moveNext()) {
    QStringList row;
    for (int i = 0; i < rs.fieldCount(); ++i) row << rs.value(i).toString();
    data.rows.push_back(row);
  }
  return data;
}

}  // namespace

PurchaseLookup::PurchaseLookup(pickers::PickContext& pick) : pick_(pick) {}

QString PurchaseLookup::title() const {
  switch (mode_) {
    case Mode::Transmission: return QStringLiteral("ミッション検索");
    case Mode::Supplier: return QStringLiteral("仕入先 検索");
    case Mode::RepairItem: return QStringLiteral("修理明細検索");
    case Mode::Maker: return QStringLiteral("メーカー検索");
    case Mode::Stock: return QStringLiteral("在 庫 車 検 索");
    case Mode::Unknown: break;
  }
  return QString();
}

void PurchaseLookup::load() {
  mode_ = modeOf(pick_.Win_Mode);
  // Cleared first, so every early return below leaves an empty list and no answer.
  list_ = GridData{};
  pick_.Win_Ret.clear();
  if (mode_ == Mode::Unknown) {
    platform::msgBox(QStringLiteral("選択不良"));
    return;
  }
  if (mode_ == Mode::Stock) {
    stock_ = common::ListScreen();
    // When the list screen does not show, load ends without the empty-list message.
    if (!stock_.show(unsoldCars())) return;
  } else {
    try {
      list_ = readList(mode_);
    } catch (const std::exception& e) {
      // A failure mid-read drops any rows already taken.
      list_ = GridData{};
      common::showProcedureError(QStringLiteral("Form_Load"), e);
      return;
    }
  }
  if (list().rows.empty()) platform::msgBox(QStringLiteral("データがありません"));
}

// In stock mode list_ stays empty and the rows live in stock_.
const GridData& PurchaseLookup::list() const { return mode_ == Mode::Stock ? stock_.list() : list_; }

bool PurchaseLookup::pick(int row) {
  if (!list().hasRow(row)) return false;
  // Master tables carry a field na; in the stock list the column named na holds iden_no.
  const QString name = list().text(row, "na");
  if (name.isEmpty()) {
    pick_.Win_Ret.clear();
    return true;
  }
  pick_.Win_Ret = name;
  // A maker answers its name twice, a supplier its name and its co code.
  if (mode_ == Mode::Maker) pick_.Win_Kin = name;
  if (mode_ == Mode::Supplier) pick_.Win_Kin = list().text(row, "co");
  return true;
}

}  // namespace purchase
