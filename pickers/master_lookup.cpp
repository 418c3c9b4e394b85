#include "pickers/master_lookup.h"

#include "common/dbconn.h"
#include "common/format.h"
#include "pickers/routines.h"
#include "platform/msgbox.h"

namespace pickers {

using platform::forms::GridData;
using platform::forms::GridColumn;
namespace {

using Request = MasterLookup::Request;

Request requestOf(const QString& mode) {
  static const std::pair<const char*, Request> kRequests[] = {
      {"op71", Request::Accessory}, {"op72", Request::SpecialSpec}, {"car", Request::Vehicle},
      {"tok", Request::Customer},   {"hok", Request::Insurer},      {"tan", Request::Staff}};
  for (const auto& [text, request] : kRequests)
    if (mode == QLatin1String(text)) return request;
  return Request::Unknown;
}

struct Query {
  platform::Database* db = nullptr;
  QString sql;
  platform::Params params;
  std::vector<GridColumn> columns;
  int amountColumn = -1;
};

const QString kContains = QStringLiteral(" LIKE ? ESCAPE '\\'");

Query queryOf(Request request, const QString& search) {
  Query q;
  switch (request) {
    case Request::Accessory:
    case Request::SpecialSpec:
      q.db = &common::MainDb();
      q.sql = QStringLiteral("SELECT co, na, kin FROM %1 ORDER BY co")
                  .arg(request == Request::Accessory ? "fuzoku" : "tokubetu");
      q.columns = {{"co", 0}, {"na", 2100}, {"kin", 900, Qt::AlignRight}};
      q.amountColumn = 2;
      break;
    case Request::Vehicle:
      q.db = &common::SeibiDb();
      q.sql = "SELECT co, na, siyouna, syamei, tokco1 FROM syaryo WHERE siyouna" + kContains +
              " ORDER BY siyouna, co";
      q.params = {platform::likeContaining(search)};
      q.columns = {{"co", 0}, {"na", 1600}, {"siyouna", 2000}, {"syamei", 2200}, {"tokco1"}};
      break;
    case Request::Customer:
      q.db = &common::SeibiDb();
      q.sql = "SELECT mail, co, na, addres01 FROM tokui WHERE na" + kContains + " ORDER BY co";
      q.params = {platform::likeContaining(search)};
      q.columns = {{"mail", 0}, {"co", 1300}, {"na", 1500}, {"addres01", 2200}};
      break;
    case Request::Insurer:
    case Request::Staff:
      q.db = &common::SeibiDb();
      q.sql = QStringLiteral("SELECT co, na FROM %1").arg(request == Request::Insurer ? "hoken" : "tantou");
      q.columns = {{"co", 900}, {"na", 2300}};
      break;
    case Request::Unknown: break;
  }
  return q;
}

GridData read(const Query& q) {
  GridData data;
  data.columns = q.columns;
  if (!q.db || !q.db->isOpen())
    throw platform::DbError(3420, QStringLiteral("データベースが開かれていません。"));
  platform::Recordset rs = q.db->snapshot(q.sql, q.params);
  data.rows.reserve(size_t(rs.count()));
  for (; !rs.eof(); rs.moveNext()) {
    QStringList row;
    for (int i = 0; i < rs.fieldCount(); ++i)
      row << (i == q.amountColumn ? amountText(rs.value(i), common::fmt::Plain) : rs.value(i).toString());
    data.rows.push_back(row);
  }
  return data;
}

}  // namespace

MasterLookup::MasterLookup(PickContext& pick) : pick_(pick) {}

void MasterLookup::load() {
  request_ = requestOf(pick_.Win_Mode);
  searchText_ = request_ == Request::Vehicle ? pick_.Win_Ret : QString();
  pick_.Win_Ret.clear();
}

void MasterLookup::activate() {
  if (request_ == Request::Unknown) {
    list_ = GridData{};
    platform::msgBox(QStringLiteral("フラグエラー"));
    return;
  }
  build();
}

void MasterLookup::search(const QString& text) {
  searchText_ = text;
  if (searchVisible()) build();
}

void MasterLookup::build() {
  try {
    list_ = read(queryOf(request_, searchText_));
  } catch (const platform::DbError& e) {
    showRoutineError(QStringLiteral("Grid_p"), e);
  }
  pick_.Win_Ret.clear();
}

QString MasterLookup::heading() const {
  switch (request_) {
    case Request::Accessory: return QStringLiteral("付属品検索");
    case Request::SpecialSpec: return QStringLiteral("特別仕様検索");
    case Request::Vehicle: return QStringLiteral("車両検索");
    case Request::Customer: return QStringLiteral("得意先検索");
    case Request::Insurer: return QStringLiteral("保険会社検索");
    case Request::Staff: return QStringLiteral("担当者名検索");
    case Request::Unknown: break;
  }
  return QString();
}

bool MasterLookup::searchVisible() const {
  return request_ == Request::Vehicle || request_ == Request::Customer;
}

bool MasterLookup::narrow() const {
  return request_ == Request::Accessory || request_ == Request::SpecialSpec || request_ == Request::Insurer ||
         request_ == Request::Staff;
}

MasterLookup::PickResult MasterLookup::pick(int row) {
  if (!list_.hasRow(row)) {
    platform::msgBox(QStringLiteral("データがありません。"));
    return PickResult::NoData;
  }
  const QString code = list_.text(row, "co");
  const QString name = list_.text(row, "na");
  switch (request_) {
    case Request::Accessory:
    case Request::SpecialSpec:
      pick_.Win_Ret = name;
      if (!name.isEmpty()) pick_.Win_Kin = list_.text(row, "kin");
      break;
    case Request::Insurer:
    case Request::Staff: pick_.Win_Ret = code.isEmpty() ? QString() : name; break;
    default: pick_.Win_Ret = code; break;
  }
  return PickResult::Picked;
}

}  // namespace pickers
