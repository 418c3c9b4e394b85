/*
 * Maps the mode text in the shared PickContext to a request, builds that request's list
 * description, and turns a picked grid row into answer fields. load must come before activate. It
 * reads Win_Mode, takes Win_Ret as the starting search text for a vehicle request, and then clears
 * Win_Ret. activate and search rebuild the list through build, which clears Win_Ret again, so a
 * window closed without a pick answers empty. pick fills Win_Ret, and Win_Kin for accessory and
 * special lines, from the chosen row.
 */
#include "pickers/master_lookup.h"

#include "common/dbconn.h"
#include "platform/msgbox.h"

namespace pickers {

namespace {

using Request = MasterLookup::Request;

// The mode must match one of the six texts exactly. Anything else, empty included, becomes
// Unknown, which activate reports with its message instead of building a list.
Request requestOf(const QString& mode) {
  static const std::pair<const char*, Request> kRequests[] = {
      {"op71", Request::Accessory}, {"op72", Request::SpecialSpec}, {"car", Request::Vehicle},
      {"tok", Request::Customer},   {"hok", Request::Insurer},      {"tan", Request::Staff}};
  for (const auto& [text, request] : kRequests)
    if (mode == QLatin1String(text)) return request;
  return Request::Unknown;
}

using common::ListDescription;
using common::ListForm;
using common::ListKey;

// Appended after a column name, so the bound parameter is matched as a LIKE pattern with backslash
// declared as its escape character.
const QString kContains = QStringLiteral(" LIKE ? ESCAPE '\\'");

// Ordered by `terms`, rows of equal value in the order they were added.
std::vector<ListKey> orderBy(const QStringList& terms) {
  std::vector<ListKey> order;
  for (const QString& term : terms) order.push_back({.term = term});
  // rowid is the last sort key, so rows with equal values keep their insertion order and the order
  // is total.
  order.push_back({.term = "rowid", .nullable = false});
  return order;
}

// The names of the sister product's database, `column` containing `search`.
ListDescription named(const QString& table, const QString& column, const QString& search) {
  // Reads from the SeibiDb connection, with one bound parameter: the search text passed through
  // likeContaining.
  return {.database = &common::SeibiDb(), .from = table, .where = column + kContains,
          .params = {platform::likeContaining(search)}};
}

ListDescription listOf(Request request, const QString& search) {
  ListDescription list;
  switch (request) {
    case Request::Accessory:
    case Request::SpecialSpec:
      // These two requests set no database and no where clause, so every row of the table is
      // listed from ListDescription's default connection.
      list.from = request == Request::Accessory ? "fuzoku" : "tokubetu";
      // co is listed with width 0, yet pick reads it from the row. kin is right-aligned and
      // formatted as a number, and pick copies it into Win_Kin.
      list.columns = {{"co", "co", 0}, {"na", "na", 2100}, {"kin", "kin", 900, Qt::AlignRight, ListForm::Number}};
      list.order = orderBy({"co"});
      break;
    case Request::Vehicle:
      list = named("syaryo", "siyouna", search);
      list.columns = {{"co", "co", 0}, {"na", "na", 1600}, {"siyouna", "siyouna", 2000},
                      {"syamei", "syamei", 2200}, {"tokco1", "tokco1"}};
      // Sorted by siyouna, then co, then rowid.
      list.order = orderBy({"siyouna", "co"});
      break;
    case Request::Customer:
      list = named("tokui", "na", search);
      list.columns = {{"mail", "mail", 0}, {"co", "co", 1300}, {"na", "na", 1500}, {"addres01", "addres01", 2200}};
      list.order = orderBy({"co"});
      break;
    case Request::Insurer:
    case Request::Staff:
      // A handful of rows, in table order.
      list.database = &common::SeibiDb();
      list.from = request == Request::Insurer ? "hoken" : "tantou";
      list.columns = {{"co", "co", 900}, {"na", "na", 2300}};
      break;
    // Unknown keeps a default description with only the routine set. activate never builds it.
    case Request::Unknown: break;
  }
  list.routine = QStringLiteral("Grid_p");
  return list;
}

}  // namespace

MasterLookup::MasterLookup(PickContext& pick) : pick_(pick) {}

void MasterLookup::load() {
  request_ = requestOf(pick_.Win_Mode);
  // Only a vehicle request takes a starting search text from Win_Ret. Every other request starts
  // with an empty search.
  searchText_ = request_ == Request::Vehicle ? pick_.Win_Ret : QString();
  pick_.Win_Ret.clear();
}

void MasterLookup::activate() {
  if (request_ == Request::Unknown) {
    // An empty description is shown before the message, so the grid holds no rows to pick.
    screen_.show({});
    platform::msgBox(QStringLiteral("フラグエラー"));
    return;
  }
  build();
}

void MasterLookup::search(const QString& text) {
  searchText_ = text;
  // The text is kept whatever the request, but only the vehicle and customer lists filter on it,
  // so only they are rebuilt.
  if (searchVisible()) build();
}

// The first rows of the list; the grid reads on as it is scrolled. A
// failure shows the box and keeps the list.
void MasterLookup::build() {
  screen_.show(listOf(request_, searchText_));
  // Cleared after each rebuild, so a close after a new search answers empty until a row is picked.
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
  const GridData& list = screen_.list();
  // A row the list does not hold shows the message and returns NoData. Win_Ret and Win_Kin are
  // left as they were, and the view keeps the window open.
  if (!list.hasRow(row)) {
    platform::msgBox(QStringLiteral("データがありません。"));
    return PickResult::NoData;
  }
  const QString code = list.text(row, "co");
  const QString name = list.text(row, "na");
  switch (request_) {
    case Request::Accessory:
    case Request::SpecialSpec:
      pick_.Win_Ret = name;
      // The amount is copied only when the row has a name. Otherwise Win_Kin keeps whatever it
      // held before.
      if (!name.isEmpty()) pick_.Win_Kin = list.text(row, "kin");
      break;
    case Request::Insurer:
    // Insurer and staff answer with the name, but only if the row has a code. For example, a row
    // with an empty co gives an empty Win_Ret.
    case Request::Staff: pick_.Win_Ret = code.isEmpty() ? QString() : name; break;
    // Vehicle and customer rows answer with their code, not their name.
    default: pick_.Win_Ret = code; break;
  }
  return PickResult::Picked;
}

}  // namespace pickers
