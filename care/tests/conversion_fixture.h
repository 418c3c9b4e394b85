#pragma once
// A new installation (care_fixture::install) and the previous version's data
// folder beside it: both databases as SQLite files with rows in every table
// that is carried over, pictures, registry section Dolka52.
#include <QDate>
#include <QDir>
#include <QFile>

#include "care/conversion.h"
#include "care/tests/care_fixture.h"
#include "platform/db.h"
#include "platform/settings.h"
#include "schema/ddl.h"
#include "schema/fixtures.h"

namespace conversion_fixture {

using care_fixture::root;
using schema::DatabaseKind;

inline QString oldFolder() { return root() + "/old"; }
inline QString desktop() { return testsupport::testFolder() + "/Desktop"; }

inline void setOld(const QString& key, const QString& value) { platform::saveSetting("KTW", "Dolka52", key, value); }

// A value of `c`'s kind for row `n`, different per row so keys stay unique.
inline QVariant sample(const schema::Column& c, int n) {
  switch (c.kind) {
    case schema::Kind::Text:
      return (c.width == 0 || c.width >= 12 ? QString("名%1 '値'").arg(n) : QString::number(n)).right(c.width ? c.width : schema::kDefaultWidth);
    case schema::Kind::Memo: return QString("備考 '%1'\r\n二行目").arg(n);
    case schema::Kind::Number: return n == 1 ? QVariant(9999999999.0) : QVariant(1500000.5 + n);
    case schema::Kind::Integer: case schema::Kind::Counter: return 40 + n;
    case schema::Kind::YesNo: return n % 2;
    case schema::Kind::Date: return n == 1 ? QString("9999/12/31") : QDate(100, 1, 1).addDays(n).toString("yyyy/MM/dd");
  }
  return QVariant();
}

// Two rows in every column of `table`, the second with Null where Null is allowed.
inline void fill(platform::Database& db, const schema::Table& table) {
  for (int n = 1; n <= 2; ++n) {
    QStringList names, marks;
    QVariantList values;
    for (const auto& c : table.columns) {
      names << platform::quoteName(c.name);
      marks << "?";
      const bool keyed = c.required || table.key.contains(c.name) || c.kind == schema::Kind::YesNo;
      values << (n == 2 && !keyed && c.kind != schema::Kind::Counter ? QVariant() : sample(c, n));
    }
    db.execute("INSERT INTO " + platform::quoteName(table.name) + " (" + names.join(",") + ") VALUES (" +
               marks.join(",") + ")", values);
  }
}

// The old database of `kind`: the schema's tables with rows, the carried
// ones with columns of their own in Jet's type names.
inline void makeOldDatabase(const QString& path, DatabaseKind kind) {
  platform::Database db = schema::fixtures::makeDatabase(path, kind);
  platform::Transaction tx(db);
  for (const schema::Table& t : schema::tables(kind)) {
    if (t.carried) {
      db.execute("DROP TABLE " + platform::quoteName(t.name));
      db.execute("CREATE TABLE " + platform::quoteName(t.name) +
                 " (id INTEGER, msg TEXT, at DATETIME, amount CURRENCY, ok YESNO, note MEMO)");
      db.execute("INSERT INTO " + platform::quoteName(t.name) +
                     " VALUES (1, 'エラー ''1''', '1999/12/31', 1500000, 1, NULL), (2, NULL, NULL, 0.5, 0, 'メモ')");
    } else {
      fill(db, t);
    }
  }
  if (kind == DatabaseKind::Main) {
    db.execute("INSERT INTO ini (ini_co, ini_na, ini_mna) VALUES ('System_Password', '旧 pass''word', NULL)");
    db.execute("INSERT INTO ini (ini_co, ini_na, ini_mna) VALUES ('PsSet_2024/01/05_10:00:00', '旧 pass''word', 'first')");
  }
  tx.commit();
}

// The previous installation, with Rel "241105" and its registry values.
inline void installOld() {
  care_fixture::setKey("Odoptions", "False");
  care_fixture::setKey("OdreadOnly", "False");
  QDir().mkpath(oldFolder() + "/画像/sub");
  makeOldDatabase(oldFolder() + "/dolka5.mdb", DatabaseKind::Main);
  makeOldDatabase(oldFolder() + "/dolka5yot.mdb", DatabaseKind::Schedule);
  archive_fixture::makeTree(oldFolder(), {{"Readme.txt", "old"},
                                          {"画像/ZA400001.jpg", QByteArray(3000, 'o')},
                                          {"画像/sub/古い.jpg", "sub"}});
  setOld("Ver", "5.2");
  setOld("Rel", "241105");
  setOld("AppDatPath", oldFolder());
  setOld("MyCompany_MyName", "旧 商会");
  setOld("Seibi", "True");
  setOld("SeibiErrMsg", "False");
  setOld("SeibiVer", "7.1");
  // The desktop of the test, with the shortcuts of the previous versions.
  QDir().mkpath(desktop());
  QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
  dirs.open(QIODevice::WriteOnly);
  dirs.write("XDG_DESKTOP_DIR=\"" + desktop().toUtf8() + "\"\n");
  dirs.close();
  archive_fixture::makeTree(desktop(), {{"ドルカ51.lnk", "5.1"}, {"ドルカ52.lnk", "5.2"}, {"other.lnk", "x"}});
}

// Every row of a table, in table order, as the database holds them.
inline std::vector<QVariantList> rowsOf(platform::Database& db, const QString& table) {
  std::vector<QVariantList> rows;
  db.readRows("SELECT * FROM " + platform::quoteName(table) + " ORDER BY rowid", {},
              [&](const platform::RowView& r) {
                QVariantList row;
                for (int i = 0; i < r.columnCount(); ++i) row << r.value(i);
                rows.push_back(row);
              });
  return rows;
}

}  // namespace conversion_fixture
