/*
 * Builds the table lists of every database kind once and answers lookups on them by name. Each
 * builder pushes Table values made by table(), which marks key columns required, or by carried(),
 * which sets the carried flag and no key. Tables whose rows are copied into each other are built
 * from one family function, so a whole-row copy matches columns by position. tables() holds each
 * list in a function-local static, so the pointers that findTable and findColumn return stay valid
 * for the life of the program.
 */
#include <QHash>

#include "schema/families.h"
#include "schema/schema.h"

namespace schema {
namespace {

using columns::List;

// The same column list with `name` turned into a counter (the work tables
// give the ids; the tables the lines are copied into keep them).
List withCounter(List list, const QString& name) {
  // The name is compared with case here, unlike findColumn; a name spelt differently from the list
  // leaves it unchanged.
  for (Column& c : list)
    if (c.name == name) c.kind = Kind::Counter;
  return list;
}

// Key names are matched with case. lookup, numberOrder and listOrders start empty, and callers set
// them on the returned value.
Table table(const QString& name, List cols, QStringList key = {}) {
  for (Column& c : cols)
    if (key.contains(c.name)) c.required = true;
  return Table{name, std::move(cols), std::move(key), false};
}

// Has no key and no required column; the columns default to the carriedOnly family.
Table carried(const QString& name, List cols = families::carriedOnly()) {
  return Table{name, std::move(cols), {}, true};
}

// Pushes six tables in this order: saved slips, work slips, then for kinds 1 and 2 the saved lines
// prefix_opN and the work lines prefix_t_opN. For example, "mit" gives mit_op1, mit_t_op1, mit_op2
// and mit_t_op2. The work slip and the line tables get no key.
void addSlipFamily(std::vector<Table>& out, const QString& saved, const QString& work, const QString& prefix) {
  // The slip lists show the newest number first; a sold stock car closes the
  // saved slips that carry it.
  Table savedSlips = table(saved, families::slip(), {"den_no"});
  savedSlips.numberOrder = {"den_no"};
  savedSlips.lookup = {"iden_no"};
  out.push_back(std::move(savedSlips));
  out.push_back(table(work, families::slip()));
  for (const char* kind : {"1", "2"}) {
    // The lines of one slip are read and replaced by its number.
    Table lines = table(prefix + "_op" + kind, families::optionLine());
    lines.lookup = {"den_no"};
    out.push_back(std::move(lines));
    // Only the work lines number new rows; the saved lines take the ids copied in and have no key,
    // so the same id may occur twice.
    out.push_back(table(prefix + "_t_op" + kind, withCounter(families::optionLine(), "id")));
  }
}

std::vector<Table> mainTables() {
  using namespace families;
  std::vector<Table> out;
  // ini stays first in the main list; the template test counts the rows of the first table and
  // expects none.
  Table ini = table("ini", settings());
  ini.lookup = {"ini_co"};
  out.push_back(std::move(ini));
  addSlipFamily(out, "mitumori", "mit_tmp", "mit");
  addSlipFamily(out, "tyumon", "tyu_tmp", "tyu");
  addSlipFamily(out, "sinsya", "sin_tmp", "sin");
  out.push_back(table("tax_op1", taxPreset(), {"co"}));
  out.push_back(table("tax_op2", slipTaxRow(), {"den_no"}));
  Table stock = table("zaiko", families::stock(), {"den_no"});
  stock.lookup = {"iden_no"};
  // The stock lists: the unsold cars, oldest purchase first.
  stock.listOrders = {{"delfr", "idate", "iden_no"}};
  out.push_back(std::move(stock));
  out.push_back(table("car", vehicleData(), {"den_no"}));
  // A repair line is its car's stock number and its place among the car's lines.
  out.push_back(table("zai_op", repairLine(), {"no1", "id"}));
  out.push_back(table("zai_t_op", withCounter(repairLine(), "id")));
  Table register_ = table("kobutu", usedGoods(), {"kden_no"});
  register_.lookup = {"den_no"};
  // The register list: by date taken in, then number; all rows or those not deleted.
  register_.listOrders = {{"kdate", "kden_no"}, {"a_del", "kdate", "kden_no"}};
  out.push_back(std::move(register_));
  Table buyBack_ = table("kaitori", buyBack());
  // The contract list: by contract date.
  buyBack_.listOrders = {{"adate"}};
  out.push_back(std::move(buyBack_));
  // The first width is the code's, so a three-character code in fuzoku is too long, as the error
  // test shows.
  out.push_back(table("fuzoku", codeNameAmount(2, 18), {"co"}));
  out.push_back(table("tokubetu", codeNameAmount(2, 18), {"co"}));
  out.push_back(table("syamei", codeName(2, 10), {"co"}));
  out.push_back(table("taipu", codeName(2, 12), {"co"}));
  out.push_back(table("syuuri", codeName(2, 15), {"co"}));
  out.push_back(table("tantou", codeName(2, 12), {"co"}));
  out.push_back(table("mt", codeName(2, 10), {"co"}));
  out.push_back(table("siire", codeName(2, 15), {"co"}));
  out.push_back(table("syohi", codeName(4, 30), {"co"}));
  out.push_back(table("jyuu", codeAmount(4), {"co"}));
  out.push_back(carried("err_list"));
  out.push_back(carried("op"));
  return out;
}

std::vector<Table> scheduleTables() {
  using namespace families;
  std::vector<Table> out;
  out.push_back(table("ecar", certificate()));
  out.push_back(table("e2car", certificateCodes()));
  out.push_back(table("ecar_etc", certificateExtras()));
  for (const char* name : {"fax", "ini6", "ini7old", "karute", "kihon", "Log", "myacc", "mymemo", "resizu",
                           "sv", "t_menu", "w_msg"})
    out.push_back(carried(name));
  out.push_back(carried("Ini", settings()));
  return out;
}

std::vector<Table> maintenanceTables() {
  using namespace families;
  return {table("tokui", customer()),   table("syaryo", customerVehicle()), table("hoken", codeName(0, 0)),
          table("tantou", codeName(0, 0)), table("syamei1", makers()),       table("syamei2", carNames()),
          table("ruikata", vehicleIndex())};
}

}  // namespace

// Each list is built on the first call and shared afterwards. The return after the switch covers a
// value outside the enum.
const std::vector<Table>& tables(DatabaseKind database) {
  static const std::vector<Table> main = mainTables();
  static const std::vector<Table> schedule = scheduleTables();
  static const std::vector<Table> maintenance = maintenanceTables();
  static const std::vector<Table> postal = {table("yuubin", families::postalCode())};
  static const std::vector<Table> price = {table("price", families::priceTable())};
  switch (database) {
    case DatabaseKind::Main: return main;
    case DatabaseKind::Schedule: return schedule;
    case DatabaseKind::Maintenance: return maintenance;
    case DatabaseKind::Postal: return postal;
    case DatabaseKind::PriceTable: return price;
  }
  return main;
}

const Table* findTable(DatabaseKind database, const QString& name) {
  // Linear scan that returns the first name equal without case.
  for (const Table& t : tables(database))
    if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

QStringList columnNames(const QString& tableName, DatabaseKind database) {
  QStringList names;
  if (const Table* t = findTable(database, tableName))
    for (const Column& c : t->columns) names << c.name;
  return names;
}

const Column* findColumn(const Table& t, const QString& name) {
  for (const Column& c : t.columns)
    if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

int textWidth(DatabaseKind database, const QString& table, const QString& column) {
  const Table* t = findTable(database, table);
  const Column* c = t ? findColumn(*t, column) : nullptr;
  if (!c || c->kind != Kind::Text) return 0;
  // A width of 0 means the default of 255 characters.
  return c->width ? c->width : kDefaultWidth;
}

QString templateFileName(DatabaseKind database) {
  switch (database) {
    case DatabaseKind::Main: return QStringLiteral("motdolka5.ktw");
    case DatabaseKind::Schedule: return QStringLiteral("mot5yot.ktw");
    // Maintenance, Postal and PriceTable have no template.
    default: return QString();
  }
}

}  // namespace schema
