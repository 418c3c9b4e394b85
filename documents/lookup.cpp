#include "documents/lookup.h"

#include "common/dbconn.h"
#include "platform/msgbox.h"

namespace documents {

using common::ListColumn;
using common::ListDescription;
using common::ListKey;

namespace {

const QString kCustomers = QStringLiteral("tokui22");
const QString kContracts = QStringLiteral("kaitori");

// The vehicle lists show these four columns; the opening list and the
// sorted ones add the user's customer code.
const std::vector<ListColumn> kVehicleColumns = {
    {"co", "co", 950}, {"na", "na", 1800}, {"siyouna", "siyouna", 2200}, {"syamei", "syamei", 2000}};
const ListColumn kUserCode = {"tokco1", "tokco1"};

// Ordered by `term`, rows of equal value in the order they were added.
std::vector<ListKey> orderBy(const QString& term) {
  return {{.term = term}, {.term = "rowid", .nullable = false}};
}

// The user's typed text as a pattern of the stock list's match: the row's
// column contains it, "*", "?", "#" and "[..]" act as pattern characters, an
// apostrophe is an ordinary one.
ListDescription searched(ListDescription list, const QString& column, const QString& text) {
  list.where = "matches_pattern(" + column + ", ?)";
  list.params = {platform::patternContaining(text)};
  return list;
}

ListDescription customers() {
  return {.database = &common::SeibiDb(),
          .from = "tokui",
          .columns = {{"co", "co", 1500}, {"na", "na", 1900}, {"addres01", "addres01", 2900}},
          .order = orderBy("co")};
}

ListDescription vehicles(const QString& order, bool withUserCode) {
  ListDescription list{.database = &common::SeibiDb(), .from = "syaryo", .columns = kVehicleColumns,
                       .order = orderBy(order)};
  if (withUserCode) list.columns.push_back(kUserCode);
  return list;
}

ListDescription contracts() {
  return {.from = "kaitori",
          .columns = {{"aden_no", "aden_no", 700},
                      {"adate", "adate", 1000},
                      {"t3_2", "t3_2", 1800},
                      {"t1_1", "t1_1", 2500},
                      {"t1_2", "t1_2"}},
          .order = orderBy("adate")};
}

}  // namespace

LookupHost garageCertLookup() { return {.vehicleMode = "car"}; }

LookupHost buyBackLookup() {
  return {.vehicleMode = "syaryo", .nameMustBeFilled = true, .customersAndContracts = true};
}

LookupSession& lookupSession() {
  static LookupSession session;
  return session;
}

void resetLookupSession() { lookupSession() = {}; }

DocumentLookup::DocumentLookup(const LookupHost& host, pickers::PickContext& pick, LookupSession& session)
    : host_(host), pick_(pick), session_(session) {}

void DocumentLookup::open() {
  const QString& word = pick_.Win_Mode;
  mode_ = Mode::None;
  if (word == host_.vehicleMode) mode_ = Mode::Vehicle;
  else if (host_.customersAndContracts && word == kCustomers) mode_ = Mode::Customer;
  else if (host_.customersAndContracts && word == kContracts) mode_ = Mode::Contract;
  // A text passed in vehicle mode lands in the registration-number box,
  // which the name box empties again as it takes the focus: the list then
  // holds every vehicle by code. With no text the opening list stands.
  const bool passed = mode_ == Mode::Vehicle && !pick_.Win_Ret.isEmpty();
  switch (mode_) {
    case Mode::Customer: show(customers(), "Form_Activate"); break;
    case Mode::Vehicle:
      if (passed) show(searched(vehicles("co", false), "co", {}), "Text2_Change");
      else show(vehicles("siyouna", true), "Form_Activate");
      break;
    case Mode::Contract: show(contracts(), "Form_Activate"); break;
    case Mode::None: show({}, "Form_Activate"); break;
  }
}

QString DocumentLookup::title() const {
  switch (mode_) {
    case Mode::Customer: return QStringLiteral("得意先検索");
    case Mode::Vehicle: return QStringLiteral("車両検索");
    case Mode::Contract: return QStringLiteral("契約書検索");
    case Mode::None: break;
  }
  return {};
}

QString DocumentLookup::searchHeading() const {
  return mode_ == Mode::Vehicle ? QStringLiteral("得意先名 (漢字)") : QStringLiteral("検索文字（漢字）");
}

void DocumentLookup::nameChanged(const QString& text) {
  if (mode_ == Mode::Customer) show(searched(customers(), "na", text), "Text1_Change");
  else if (mode_ == Mode::Vehicle) show(searched(vehicles("co", false), "siyouna", text), "Text1_Change");
}

void DocumentLookup::numberChanged(const QString& text) {
  if (mode_ == Mode::Vehicle) show(searched(vehicles("co", false), "co", text), "Text2_Change");
}

void DocumentLookup::sort() {
  if (mode_ != Mode::Vehicle) return;
  const bool byUser = session_.orderByUser;
  show(vehicles(byUser ? "tokco1" : "co", true), "soto_MouseUp");
  session_.orderByUser = !byUser;
}

// Every list change ends as Grid_p does: nothing picked yet.
void DocumentLookup::show(ListDescription list, const QString& routine) {
  list.routine = routine;
  screen_.show(std::move(list));
  pick_.Win_Ret.clear();
}

DocumentLookup::PickResult DocumentLookup::pick(int row) {
  if (!list().hasRow(row)) {
    platform::msgBox(QStringLiteral("データがありません。"));
    return PickResult::NoData;
  }
  QString key;
  if (mode_ == Mode::Contract) {
    key = list().text(row, "aden_no");
  } else {
    key = list().text(row, "co");
    if (host_.nameMustBeFilled && list().text(row, "na").isEmpty()) key.clear();
  }
  pick_.Win_Ret = key;
  return PickResult::Picked;
}

}  // namespace documents
