/*
 * Turns the name and value pairs of an imported inspection certificate into two table rows plus
 * extra entries, then stores them and reads them back. certificateRows sends each pair either to
 * the ecar or e2car map, when the schedule schema has a text column of that exact name, or to the
 * extras list. It then fills in the values the system derives, throwing CertificateValueMissing
 * through strict() when a value it needs is empty. storeCertificate writes that result over
 * whatever was stored, and storedCertificate returns the ecar row.
 */
#include "purchase/certstore.h"

#include "common/format.h"
#include "common/values.h"
#include "schema/ddl.h"
#include "schema/schema.h"

namespace purchase {
namespace {

const QString kEcar = QStringLiteral("ecar");
const QString kE2car = QStringLiteral("e2car");
const QString kExtras = QStringLiteral("ecar_etc");
const QString kCodeColumn = QStringLiteral("TwodimensionCodeInfoModelSpecifyNoClassifyAroundNo");

// The values the system derives; the file never writes them.
const QStringList kDerived = {"eco", "ena", "eda", "euna", "RegistCarLightCar"};

// Any name starting with "Twod" belongs to e2car, including kCodeColumn; every other name belongs
// to ecar.
bool isCodeColumn(const QString& name) { return name.startsWith(QLatin1String("Twod")); }

// The column of `table` named exactly `name` that a certificate value may
// fill; empty when there is none.
bool certificateColumn(const QString& table, const QString& name) {
  // A table the schedule schema doesn't know gives false, so all of its values end up in the
  // extras list.
  const schema::Table* t = schema::findTable(schema::DatabaseKind::Schedule, table);
  if (!t) return false;
  for (const schema::Column& c : t->columns) {
    // Both the name and a text kind must match; a column of the same name but another kind is
    // passed over, and the loop keeps looking.
    if (c.name != name || c.kind != schema::Kind::Text) continue;
    // In ecar every derived name is refused except RegistCarLightCar, which the file fills here
    // and certificateRows later copies into e2car.
    if (table == kEcar) return !kDerived.contains(name) || name == QLatin1String("RegistCarLightCar");
    return !kDerived.contains(name);
  }
  return false;
}

QString asText(const QVariantMap& row, const QString& column) { return row.value(column).toString(); }

// A column missing from the row also counts as empty, because a missing key gives an invalid
// QVariant whose text is empty.
QString strict(const QVariantMap& row, const QString& column) {
  const QString value = asText(row, column);
  if (value.isEmpty()) throw CertificateValueMissing{column};
  return value;
}

// An empty text becomes a null QVariant, so the column is stored as Null rather than as an empty
// string.
QVariant nullWhenEmpty(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// Older schedule databases were made before the table of further columns.
void ensureExtrasTable(platform::Database& db) {
  // The table name is compared without regard to case. The statement is built from the schema's
  // own definition of ecar_etc, which therefore must exist there.
  if (db.tableNames().contains(kExtras, Qt::CaseInsensitive)) return;
  db.execute(schema::createStatement(*schema::findTable(schema::DatabaseKind::Schedule, kExtras)));
}

void insertRow(platform::Database& db, const QString& table, const QVariantMap& values) {
  // Adds one new record and sets each key of the map as a field, taking keys in the map's sorted
  // order; update() then writes the record.
  platform::Recordset rs = db.dynaset(table, QStringLiteral("0"));
  rs.addNew();
  for (auto it = values.begin(); it != values.end(); ++it) rs.setValue(it.key(), it.value());
  rs.update();
}

}  // namespace

QString CertificateValueMissing::description() const {
  return QStringLiteral("Null の使い方が不正です。（") + column + QStringLiteral("）");
}

QString CarNoF(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text)
    if (c != u' ' && c != u'\u3000') out += c;
  return out;
}

QString Daf(const QString& era, const QString& year, const QString& month, const QString& day) {
  if (era.isEmpty() || year.isEmpty() || month.isEmpty() || day.isEmpty()) return QString();
  static const QHash<QString, int> bases = {{QStringLiteral("令和"), 2018}, {QStringLiteral("平成"), 1988},
                                            {QStringLiteral("昭和"), 1925}, {QStringLiteral("大正"), 1911},
                                            {QStringLiteral("明治"), 1867}};
  const auto base = bases.find(era);
  if (base == bases.end()) return QString();
  // Accepts only whole numbers, so "3.5" or text that doesn't parse gives nullopt and Daf returns
  // an empty text.
  auto whole = [](const QString& part) -> std::optional<long long> {
    const std::optional<common::Number> n = common::parseNumber(part);
    if (!n || !n->isWhole()) return std::nullopt;
    return n->wholeToInt64();
  };
  const std::optional<long long> y = whole(year), m = whole(month), d = whole(day);
  // The calendar year is the era base plus the year number, so year 1 of an era falls in the year
  // after its base. Year numbers outside 1 to 200 are refused.
  if (!y || !m || !d || *y < 1 || *y > 200) return QString();
  const QDate date(int(*base + *y), int(*m), int(*d));
  // QDate checks the month and day, so month 2 day 30 gives an empty text.
  if (!date.isValid()) return QString();
  return common::formatDate(date, common::fmt::Date);
}

CertificateRows certificateRows(const CertificateCsv& csv, const QDate& today) {
  CertificateRows rows;
  for (qsizetype k = 0; k < csv.names.size(); ++k) {
    const QString& name = csv.names[k];
    const QString& value = csv.values[k];
    const QString table = isCodeColumn(name) ? kE2car : kEcar;
    // When a name appears twice, the later value replaces the earlier one in the map. Extras keep
    // every occurrence along with its 1-based place.
    if (certificateColumn(table, name)) {
      (table == kEcar ? rows.ecar : rows.e2car)[name] = nullWhenEmpty(value);
    } else {
      // The table recorded is the one the name would have gone to, chosen by its prefix.
      rows.extras.push_back({table, int(k + 1), name, value});
    }
  }
  QVariantMap& e = rows.ecar;
  QVariantMap& e2 = rows.e2car;
  const QString today_ = common::formatDate(today, common::fmt::Date);
  // This must run after the loop, because the code value is read from e2car as filled there.
  e["eco"] = nullWhenEmpty(asText(e2, kCodeColumn));
  e["ena"] = nullWhenEmpty(CarNoF(strict(e, QStringLiteral("EntryNoCarNo"))));
  e["eda"] = today_;
  const QString user = asText(e, QStringLiteral("UsernameLowLevelChar"));
  // A user name of "＊＊＊" is replaced by the owner name.
  e["euna"] = nullWhenEmpty(user == QStringLiteral("＊＊＊") ? asText(e, QStringLiteral("OwnernameLowLevelChar"))
                                                           : user);
  // e2car gets the same derived values as ecar, so both rows agree.
  e2["eco"] = e["eco"];
  e2["ena"] = e["ena"];
  e2["eda"] = today_;
  e2["RegistCarLightCar"] = nullWhenEmpty(asText(e, QStringLiteral("RegistCarLightCar")));
  e2["euna"] = e["euna"];
  struct DateParts {
    const char* name;
    bool strictParts;
  };
  // With strictParts set, any empty part among E, Y, M and D throws. Otherwise an empty part makes
  // Daf return an empty text, which is stored as Null.
  for (const DateParts& d : {DateParts{"ElectCertPublishdate", true}, DateParts{"Grantdate", true},
                             DateParts{"Reggrantdate", false}, DateParts{"ApplicationDate", false},
                             DateParts{"ValidPeriodExpirdate", true}}) {
    const QString x = QString::fromLatin1(d.name);
    QStringList parts;
    for (const char* suffix : {"E", "Y", "M", "D"})
      parts << (d.strictParts ? strict(e, x + suffix) : asText(e, x + suffix));
    // For example GrantdateE, GrantdateY, GrantdateM and GrantdateD fill GrantdateA.
    e[x + 'A'] = nullWhenEmpty(Daf(parts[0], parts[1], parts[2], parts[3]));
  }
  return rows;
}

void storeCertificate(platform::Database& db, const CertificateRows& rows) {
  platform::Transaction tx(db);
  ensureExtrasTable(db);
  // All three tables are emptied inside the transaction before inserting, so only the new
  // certificate is left: one row in ecar, one in e2car, and its extras.
  for (const QString& table : {kEcar, kE2car, kExtras}) db.execute("DELETE FROM " + platform::quoteName(table));
  insertRow(db, kEcar, rows.ecar);
  insertRow(db, kE2car, rows.e2car);
  for (const CertificateExtra& x : rows.extras)
    insertRow(db, kExtras, {{"tbl", x.table}, {"id", x.position}, {"na", x.name}, {"val", nullWhenEmpty(x.value)}});
  tx.commit();
}

QVariantMap storedCertificate(platform::Database& db) {
  // When there are several rows, the first one by eda is taken.
  const platform::Recordset rs = db.snapshot(QStringLiteral("SELECT * FROM ecar ORDER BY eda"));
  QVariantMap row;
  if (rs.isEmpty()) return row;
  for (const QString& field : rs.fieldNames()) row[field] = rs.value(field);
  return row;
}

}  // namespace purchase
