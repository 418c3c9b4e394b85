#include "care/databasecheck.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "care/indexdigest.h"
#include "common/dbconn.h"
#include "platform/db.h"
#include "platform/dbcompact.h"
#include "platform/dbtreeview.h"

namespace care {
namespace {

const QString kDamaged = QStringLiteral("データベースが壊れています。");
// Rows looked up in one part: small enough that the largest table's slices
// spread over the threads, large enough that a part outweighs its start.
constexpr qint64 kSliceRows = 50000;
constexpr qint64 kMostSlices = 32;
// The checks of a table's rows split into groups of about this much work
// (in the parts' measure: a row of eight columns counts one), once they come
// to four groups or more: below that, a second walk of the table's tree
// costs more than the split saves.
constexpr double kRowChecksEach = 1e6;
std::atomic<double> rowChecksEach{kRowChecksEach};

QString quoted(const QString& name) { return platform::quoteName(name); }

// The size of the file's pages and how many there are.
struct FileShape {
  qint64 pageSize = 0, pageCount = 0;
};
// The first byte of an inner page of a table's tree.
constexpr uchar kInnerTablePage = 0x05;

// The columns as a statement lists them: "a", "b".
QString quotedList(const QStringList& columns) {
  QStringList names;
  for (const QString& column : columns) names << quoted(column);
  return names.join(", ");
}

// ---- the free list, read from the file itself ----

// The pages of the file's free list (trunk and leaf pages), or nothing when
// the list does not hold together (a page out of range, a loop).
std::optional<std::vector<quint32>> freeListPages(platform::Database& db, quint32 pageSize, quint32 pageCount) {
  const QByteArray header = platform::readDatabaseFile(db, 0, 100);
  if (header.size() < 100) return std::nullopt;
  quint32 trunk = qFromBigEndian<quint32>(header.constData() + 32);
  const quint32 expected = qFromBigEndian<quint32>(header.constData() + 36);
  std::vector<quint32> pages;
  while (trunk != 0) {
    if (trunk > pageCount || pages.size() > pageCount) return std::nullopt;
    const QByteArray page = platform::readDatabaseFile(db, qint64(trunk - 1) * pageSize, int(pageSize));
    if (page.size() != qsizetype(pageSize)) return std::nullopt;
    pages.push_back(trunk);
    const quint32 leaves = qFromBigEndian<quint32>(page.constData() + 4);
    if (leaves > pageSize / 4 - 2) return std::nullopt;
    for (quint32 i = 0; i < leaves; ++i) pages.push_back(qFromBigEndian<quint32>(page.constData() + 8 + 4 * i));
    trunk = qFromBigEndian<quint32>(page.constData());
  }
  if (pages.size() != expected) return std::nullopt;
  return pages;
}

// Every page of the file in exactly one tree or in the free list: what the
// quick checks of single tables leave out. The trees are listed by parts of
// their own; the part that delivers the last list says whether every page
// was met exactly once.
class PageAccount {
 public:
  PageAccount(qint64 pageCount, qint64 pageSize, const std::vector<quint32>& freePages, int parts)
      : seen_(size_t(pageCount) + 1, 0), pending_(parts) {
    // The page that holds the engine's lock bytes of files over 1 GiB is never used.
    const qint64 lockPage = 0x40000000 / pageSize + 1;
    if (lockPage <= pageCount) seen_[size_t(lockPage)] = 1;
    for (const quint32 page : freePages) take(page);
  }

  QString deliver(const std::vector<qint64>& pages) {
    const std::lock_guard<std::mutex> hold(held_);
    for (const qint64 page : pages) take(page);
    if (--pending_ > 0) return QString();
    return twice_ || std::find(seen_.begin() + 1, seen_.end(), 0) != seen_.end() ? kDamaged : QString();
  }

 private:
  void take(qint64 page) {
    if (page < 1 || page >= qint64(seen_.size()) || seen_[size_t(page)]) twice_ = true;
    else seen_[size_t(page)] = 1;
  }

  std::mutex held_;
  std::vector<unsigned char> seen_;
  bool twice_ = false;
  int pending_;
};

// The pages of the trees named `names` (each as the engine lists it).
QString treePagesFault(platform::Database& db, const QStringList& names, PageAccount& account) {
  std::vector<qint64> pages;
  for (const QString& name : names)
    db.readRows("SELECT pageno FROM dbstat WHERE name = ?", {name},
                [&](const platform::RowView& row) { pages.push_back(row.integer(0)); });
  return account.deliver(pages);
}

// ---- indexes against their tables ----

// The key terms of an index as its CREATE INDEX statement writes them,
// without ASC/DESC: the text between the first parentheses outside quotes,
// split at the commas outside quotes and inner parentheses.
QStringList writtenTerms(const QString& sql) {
  QStringList terms;
  QString term;
  int depth = 0;
  QChar quote;
  static const QRegularExpression order(R"(\s+(ASC|DESC)\s*$)", QRegularExpression::CaseInsensitiveOption);
  for (const QChar c : sql) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    } else if (c == '[') {
      quote = ']';
    } else if (c == '(') {
      if (++depth == 1) continue;
    } else if (c == ')') {
      if (--depth == 0) {
        terms << term.trimmed().remove(order);
        return terms;
      }
    } else if (c == ',' && depth == 1) {
      terms << term.trimmed().remove(order);
      term.clear();
      continue;
    }
    if (depth >= 1) term += c;
  }
  return {};
}

struct Index {
  QString name;
  bool unique = false;
  QStringList keys;   // each key term as SQL over the table's columns, with its collation
  QStringList exact;  // the same terms where they are to be compared byte for byte too
  QStringList columns;  // the key's columns, when every term is a plain column
  std::vector<KeyColumn> order;  // how the engine orders those columns
};

// The index's key terms, or nothing when it cannot be checked here.
std::optional<Index> readIndex(platform::Database& db, const QString& name, bool unique) {
  Index index{name, unique, {}, {}, {}, {}};
  const QString sql = db.scalar("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?", {name}).toString();
  const QStringList written = writtenTerms(sql);
  int position = 0;
  bool usable = true, plain = true;
  db.readRows("SELECT cid, name, coll, desc FROM pragma_index_xinfo(?) WHERE key ORDER BY seqno", {name},
              [&](const platform::RowView& row) {
                const qint64 column = row.integer(0);
                const QString collation = row.value(2).toString();
                QString term;
                if (column >= 0) {
                  term = quoted(row.value(1).toString());
                  index.columns << row.value(1).toString();
                } else if (position < written.size()) {
                  term = "(" + written[position] + ")";
                  plain = false;
                } else {
                  usable = false;
                }
                const std::optional<Collation> known = collationNamed(collation);
                if (!known) plain = false;
                index.order.push_back({known.value_or(Collation::Binary), row.integer(3) != 0});
                index.keys << term + " COLLATE " + quoted(collation);
                index.exact << (known == Collation::Binary ? QString() : term);
                ++position;
              });
  // Expression terms need the statement's own terms, one for each key.
  if (!usable || (!written.isEmpty() && written.size() != position) || position == 0) return std::nullopt;
  if (!plain) index.columns.clear();
  return index;
}

// ---- indexes of plain columns: digests of both sides ----

// The digests of a table's indexes as read from the table and from each
// index; the part that delivers the last one compares them all.
struct TableDigests {
  explicit TableDigests(size_t indexes, int parts)
      : fromTable(indexes), fromIndex(indexes), pending(parts) {}

  QString deliver(const std::function<void()>& store) {
    const std::lock_guard<std::mutex> hold(held);
    store();
    if (--pending > 0) return QString();
    for (size_t i = 0; i < fromTable.size(); ++i)
      if (!(fromTable[i] == fromIndex[i])) return kDamaged;
    return QString();
  }

  std::mutex held;
  std::vector<EntryDigest> fromTable, fromIndex;
  int pending;
};

// The rows of `table` in [from, to] added to each index's digest.
QString digestRows(platform::Database& db, const QString& table, const std::vector<Index>& indexes,
                   qint64 from, qint64 to, TableDigests& digests) {
  QStringList columns;
  std::vector<std::vector<int>> places(indexes.size());
  for (size_t i = 0; i < indexes.size(); ++i)
    for (const QString& column : indexes[i].columns) {
      if (!columns.contains(column)) columns << column;
      places[i].push_back(int(columns.indexOf(column)) + 1);
    }
  std::vector<EntryDigest> mine(indexes.size());
  std::vector<std::vector<StoredValue>> keys(indexes.size());
  for (size_t i = 0; i < indexes.size(); ++i) keys[i].resize(places[i].size());
  db.readRows("SELECT rowid, " + quotedList(columns) + " FROM " + quoted(table) + " NOT INDEXED WHERE rowid BETWEEN ? AND ?",
              {from, to}, [&](const platform::RowView& row) {
                const qint64 rowid = row.integer(0);
                for (size_t i = 0; i < indexes.size(); ++i) {
                  for (size_t k = 0; k < places[i].size(); ++k) keys[i][k].read(row, places[i][k]);
                  mine[i].add(keys[i], rowid);
                }
              });
  return digests.deliver([&] {
    for (size_t i = 0; i < indexes.size(); ++i) digests.fromTable[i].merge(mine[i]);
  });
}

// The entries of index `i` read in its order: each after the one before,
// no key twice in a UNIQUE index, and added to its digest.
QString digestIndex(platform::Database& db, const QString& table, const Index& index, size_t i,
                    TableDigests& digests) {
  const int n = int(index.columns.size());
  EntryDigest mine;
  std::vector<StoredValue> key(static_cast<size_t>(n)), before(static_cast<size_t>(n));
  qint64 beforeRow = 0;
  bool first = true, ordered = true;
  db.readRows("SELECT " + quotedList(index.columns) + ", rowid FROM " + quoted(table) + " INDEXED BY " + quoted(index.name),
              {}, [&](const platform::RowView& row) {
                for (int c = 0; c < n; ++c) key[size_t(c)].read(row, c);
                const qint64 rowid = row.integer(n);
                if (!first) {
                  const int d = compareKeys(before, key, index.order);
                  const bool hasNull = std::any_of(key.begin(), key.end(),
                                                   [](const StoredValue& v) { return v.kind == StoredValue::Null; });
                  if (d > 0 || (d == 0 && (rowid <= beforeRow || (index.unique && !hasNull)))) ordered = false;
                }
                mine.add(key, rowid);
                std::swap(key, before);
                beforeRow = rowid;
                first = false;
              });
  const QString fault = digests.deliver([&] { digests.fromIndex[i] = mine; });
  return ordered ? fault : kDamaged;
}

// True when the engine reads the index itself, entry by entry, to answer
// the scan of its columns.
bool scansIndex(platform::Database& db, const QString& table, const Index& index) {
  bool scans = false;
  db.readRows("EXPLAIN QUERY PLAN SELECT " + quotedList(index.columns) + ", rowid FROM " + quoted(table) + " INDEXED BY " +
                  quoted(index.name),
              {}, [&](const platform::RowView& row) {
                if (row.value(3).toString() == "SCAN " + table + " USING COVERING INDEX " + index.name) scans = true;
              });
  return scans;
}

// ---- indexes with expressions: one search per row ----

// Rows of `table` with row numbers in [?1, ?2] that `index` does not hold
// under the same key and row number, found by one search of the index per
// row (the searches the full integrity check makes).
QString lookupSql(const QString& table, const Index& index) {
  QStringList computed, found;
  for (int k = 0; k < index.keys.size(); ++k) {
    const QString value = QString("\"~t\".\"~k%1\"").arg(k);
    computed << index.keys[k] + QString(" AS \"~k%1\"").arg(k);
    found << index.keys[k] + " IS " + value;
    if (!index.exact[k].isEmpty()) found << index.exact[k] + " IS " + value + " COLLATE BINARY";
  }
  return "SELECT count(*) FROM (SELECT rowid AS \"~r\", " + computed.join(", ") + " FROM " + quoted(table) +
         " NOT INDEXED WHERE rowid BETWEEN ?1 AND ?2) AS \"~t\" WHERE NOT EXISTS (SELECT 1 FROM " +
         quoted(table) + " AS \"~i\" INDEXED BY " + quoted(index.name) + " WHERE " + found.join(" AND ") +
         " AND \"~i\".rowid = \"~t\".\"~r\")";
}

// True when the engine answers the lookup with a search of the index on
// every key term, not with a scan.
bool searchesEveryKey(platform::Database& db, const QString& sql, const Index& index) {
  bool searches = false;
  db.readRows("EXPLAIN QUERY PLAN " + sql, {1, 0}, [&](const platform::RowView& row) {
    const QString detail = row.value(3).toString();
    if (detail.startsWith("SEARCH ~i USING COVERING INDEX " + index.name + " (") &&
        detail.count("=?") >= index.keys.size())
      searches = true;
  });
  return searches;
}

// As many entries in the index as rows in the table; in a UNIQUE index no
// key (without NULLs) twice.
QString entriesFault(platform::Database& db, const QString& table, const Index& index) {
  const QVariant more = db.scalar("SELECT (SELECT count(*) FROM " + quoted(table) + " INDEXED BY " +
                                  quoted(index.name) + ") - (SELECT count(*) FROM " + quoted(table) +
                                  " NOT INDEXED)");
  if (more.toLongLong() != 0) return kDamaged;
  if (!index.unique) return QString();
  QStringList present;
  for (const QString& key : index.keys) present << key + " IS NOT NULL";
  const QVariant twice = db.scalar("SELECT count(*) FROM (SELECT 1 FROM " + quoted(table) + " INDEXED BY " +
                                   quoted(index.name) + " WHERE " + present.join(" AND ") + " GROUP BY " +
                                   index.keys.join(", ") + " HAVING count(*) > 1)");
  return twice.toLongLong() == 0 ? QString() : kDamaged;
}

QString okOrDamaged(const QVariant& answer) { return answer.toString() == QLatin1String("ok") ? QString() : kDamaged; }

// The engine's quick check of the table `name` (or of the whole file).
QString quickCheckFault(platform::Database& d, const QString& name = QString()) {
  return okOrDamaged(d.scalar(name.isNull() ? QStringLiteral("PRAGMA quick_check")
                                            : "PRAGMA quick_check(" + quoted(name) + ")"));
}

// The engine's integrity check of one table with its indexes, as one part.
CheckPart integrityCheckPart(const QString& table, double cost) {
  return {cost, [table](platform::Database& d) {
            return okOrDamaged(d.scalar("PRAGMA integrity_check(" + quoted(table) + ")"));
          }};
}

struct Table {
  QString name;
  qint64 root = 0;  // its tree's top page
  qint64 firstRow = 0, lastRow = -1;
  qint64 columns = 0;
  // The span of row numbers: the rows there are, unless numbers were skipped.
  __int128 span() const { return std::max<__int128>(0, __int128(lastRow) - firstRow + 1); }
  qint64 rows() const { return qint64(std::min<__int128>(span(), std::numeric_limits<qint64>::max())); }
  // The work of walking its tree with its rows, in the parts' measure.
  double treeWork() const { return double(rows()) * (1 + double(columns) / 8); }
};

// Row numbers [first, last] cut into ranges of about `rowsEach` numbers, at
// most kMostSlices of them however far apart the numbers lie.
std::vector<std::pair<qint64, qint64>> slicesOf(const Table& table, qint64 rowsEach) {
  const qint64 first = table.firstRow, last = table.lastRow;
  const __int128 span = table.span();
  const qint64 slices = qint64(std::clamp<__int128>((span + rowsEach - 1) / rowsEach, 1, kMostSlices));
  const auto bound = [&](qint64 n) { return qint64(first + (span * n) / slices); };
  std::vector<std::pair<qint64, qint64>> ranges;
  for (qint64 s = 0; s < slices; ++s) ranges.push_back({bound(s), s + 1 == slices ? last : bound(s + 1) - 1});
  return ranges;
}

// ---- the engine's quick check of a large table, in parts ----

// The name on a check connection of the tree whose top page is `page`.
QString treeName(qint64 page) { return QStringLiteral("~tree%1").arg(page); }

// The quick check of the tree whose top page is `page`, named first on the
// connection (once) as a table with `columns`.
QString treeFault(platform::Database& d, qint64 page, const QString& columns, bool rowNumbers) {
  platform::nameTree(d, treeName(page), page, columns, rowNumbers);
  return quickCheckFault(d, treeName(page));
}

// The pages just below the top page of a table's tree, or nothing when that
// page is a leaf or does not read as a table's inner page (the check of the
// whole tree then says what is wrong with it).
std::vector<qint64> pagesBelow(platform::Database& db, qint64 page, const FileShape& file) {
  if (page < 2 || page > file.pageCount) return {};
  const QByteArray bytes = platform::readDatabaseFile(db, (page - 1) * file.pageSize, int(file.pageSize));
  if (bytes.size() != file.pageSize) return {};
  const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
  if (p[0] != kInnerTablePage) return {};
  const qint64 cells = qFromBigEndian<quint16>(p + 3);
  if (12 + 2 * cells > file.pageSize) return {};
  std::vector<qint64> below;
  for (qint64 i = 0; i < cells; ++i) {
    const qint64 at = qFromBigEndian<quint16>(p + 12 + 2 * i);
    if (at + 4 > file.pageSize) return {};
    below.push_back(qFromBigEndian<quint32>(p + at));
  }
  below.push_back(qFromBigEndian<quint32>(p + 8));
  if (std::any_of(below.begin(), below.end(), [&](qint64 child) { return child < 2 || child > file.pageCount; }))
    return {};
  return below;
}

// The table's columns as CREATE TABLE lists them for the checks of its
// rows: each with its kind, NOT NULL and the value a shorter row stands for,
// the row number's own column as such. Empty when a column is hidden or
// computed.
QString checkedColumns(platform::Database& db, const QString& table) {
  // Key columns without an index of their own are the row number.
  const bool keyIsRowNumber =
      db.scalar("SELECT count(*) FROM pragma_index_list(?) WHERE origin = 'pk'", {table}).toLongLong() == 0;
  QStringList columns;
  bool plain = true;
  db.readRows("SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?)", {table},
              [&](const platform::RowView& row) {
                if (row.integer(5) != 0) plain = false;
                QString column = quoted(row.value(0).toString()) + " " + row.value(1).toString();
                if (row.integer(4) != 0 && keyIsRowNumber) {
                  columns << column + " PRIMARY KEY";
                  return;
                }
                if (row.integer(2) != 0) column += " NOT NULL";
                if (!row.isNull(3)) column += " DEFAULT (" + row.value(3).toString() + ")";
                columns << column;
              });
  return plain ? columns.join(", ") : QString();
}

// The steps of the engine's checks of each row in the quick check of
// `table`: those inside its loop over the rows.
struct Step {
  qint64 at, p1, p2, p3;
  QString op, p4, p5;
};
std::vector<Step> rowCheckSteps(platform::Database& db, const QString& table) {
  std::vector<Step> steps;
  db.readRows("EXPLAIN PRAGMA quick_check(" + quoted(table) + ")", {}, [&](const platform::RowView& row) {
    steps.push_back({row.integer(0), row.integer(2), row.integer(3), row.integer(4), row.value(1).toString(),
                     row.value(5).toString(), row.value(6).toString()});
  });
  const auto start = std::find_if(steps.begin(), steps.end(), [](const Step& s) { return s.op == "Rewind"; });
  if (start == steps.end()) return {};
  const auto end =
      std::find_if(start, steps.end(), [&](const Step& s) { return s.op == "Next" && s.p2 == start->at + 1; });
  if (end == steps.end()) return {};
  return std::vector<Step>(start, end + 1);
}

// True when the quick check of `part` checks each row as that of `table`
// does: the same steps, jumps the same distance from the loop's start.
bool checksRowsAlike(platform::Database& db, const QString& table, const QString& part) {
  const std::vector<Step> theirs = rowCheckSteps(db, table), ours = rowCheckSteps(db, part);
  if (theirs.empty() || theirs.size() != ours.size()) return false;
  const qint64 a = theirs.front().at, b = ours.front().at;
  for (size_t i = 1; i < theirs.size(); ++i) {
    const Step &t = theirs[i], &o = ours[i];
    // Their messages name the table checked.
    if (t.op != o.op || t.p1 != o.p1 || t.p3 != o.p3 || t.p4 != QString(o.p4).replace(part + ".", table + ".") ||
        t.p5 != o.p5 || (t.p2 != o.p2 && t.p2 - a != o.p2 - b))
      return false;
  }
  return true;
}

// The engine's quick check of a large table in parts that run side by side:
// each of its trees page by page on its own (the table's tree, each index),
// and the checks of each row run over groups of the table's tree just below
// its top page, each group as a table of this connection's own with the
// table's columns. The page account proves what the checks of single trees
// cannot: no page in two of them. False, adding nothing, when the table's
// quick check cannot be split so (little to check in its rows, a leaf for a
// top page, a column its row checks would see otherwise, an engine that
// cannot name single trees).
bool addSplitQuickCheck(platform::Database& db, const Table& table, const FileShape& file,
                        std::vector<CheckPart>& parts) {
  const double rowChecks = double(table.rows()) * double(table.columns) / 8;
  const double each = rowChecksEach;
  if (rowChecks < 4 * each) return false;
  const std::vector<qint64> below = pagesBelow(db, table.root, file);
  const QString columns = checkedColumns(db, table.name);
  if (below.size() < 2 || columns.isEmpty()) return false;
  // Each tree alone: the table's with one column of no kind (no checks of
  // its rows), each index's as entries without row numbers.
  struct Tree {
    qint64 page;
    QString columns;
    bool rowNumbers;
    double cost;
  };
  const double rowCost = table.treeWork();
  std::vector<Tree> trees{{table.root, "\"~\"", true, rowCost * 0.4}};
  std::vector<std::pair<QString, qint64>> indexes;
  db.readRows("SELECT name, rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND rootpage != 0",
              {table.name}, [&](const platform::RowView& row) {
                indexes.push_back({row.value(0).toString(), row.integer(1)});
              });
  for (const auto& [name, page] : indexes) {
    QStringList fields;
    const qint64 count = db.scalar("SELECT count(*) FROM pragma_index_xinfo(?)", {name}).toLongLong();
    for (qint64 i = 0; i < count; ++i) fields << quoted(QString("~%1").arg(i));
    const QString key = fields.join(", ");
    trees.push_back({page, key + ", PRIMARY KEY (" + key + ")", false, double(table.rows())});
  }
  // Named here first: an engine that cannot name them, or whose checks of
  // the rows below would differ from the table's, checks the table whole.
  try {
    for (const Tree& tree : trees)
      platform::nameTree(db, treeName(tree.page), tree.page, tree.columns, tree.rowNumbers);
    platform::nameTree(db, treeName(below.front()), below.front(), columns, true);
  } catch (const platform::DbError&) {
    return false;
  }
  if (!checksRowsAlike(db, table.name, treeName(below.front()))) return false;

  for (const Tree& tree : trees)
    parts.push_back({tree.cost, [tree](platform::Database& d) {
                       return treeFault(d, tree.page, tree.columns, tree.rowNumbers);
                     }});
  const qint64 groups =
      std::min({qint64(std::ceil(rowChecks / each)), kMostSlices, qint64(below.size())});
  for (qint64 g = 0; g < groups; ++g) {
    const std::vector<qint64> pages(below.begin() + qint64(below.size()) * g / groups,
                                    below.begin() + qint64(below.size()) * (g + 1) / groups);
    parts.push_back({rowCost * double(pages.size()) / double(below.size()), [pages, columns](platform::Database& d) {
                       for (const qint64 page : pages)
                         if (QString fault = treeFault(d, page, columns, true); !fault.isEmpty()) return fault;
                       return QString();
                     }});
  }
  return true;
}

// The parts of one table: its trees and rules, and its indexes against it.
void addTableParts(platform::Database& db, const Table& table, const FileShape& file, std::vector<CheckPart>& parts) {
  const double rowCost = double(table.rows());
  if (!addSplitQuickCheck(db, table, file, parts))
    parts.push_back({rowCost * (2 + double(table.columns) / 8), [name = table.name](platform::Database& d) {
                       return quickCheckFault(d, name);
                     }});
  std::vector<std::pair<QString, bool>> listed;
  bool checkable = true;
  db.readRows("SELECT name, \"unique\", partial FROM pragma_index_list(?)", {table.name},
              [&](const platform::RowView& row) {
                if (row.integer(2) != 0) checkable = false;
                listed.push_back({row.value(0).toString(), row.integer(1) != 0});
              });
  std::vector<Index> digested, searched;
  for (const auto& [name, unique] : listed) {
    const std::optional<Index> index = checkable ? readIndex(db, name, unique) : std::nullopt;
    if (!index) checkable = false;
    else if (!index->columns.isEmpty() && scansIndex(db, table.name, *index)) digested.push_back(*index);
    else if (searchesEveryKey(db, lookupSql(table.name, *index), *index)) searched.push_back(*index);
    else checkable = false;
  }
  if (!checkable) {
    parts.push_back(integrityCheckPart(table.name, rowCost * (2 + double(listed.size()))));
    return;
  }
  if (!digested.empty()) {
    const auto ranges = slicesOf(table, kSliceRows * 4);
    auto digests = std::make_shared<TableDigests>(digested.size(), int(ranges.size() + digested.size()));
    for (const auto& [from, to] : ranges)
      parts.push_back({double(to - from + 1) * double(1 + digested.size()),
                       [name = table.name, digested, from, to, digests](platform::Database& d) {
                         return digestRows(d, name, digested, from, to, *digests);
                       }});
    for (size_t i = 0; i < digested.size(); ++i)
      parts.push_back({rowCost * 3, [name = table.name, index = digested[i], i, digests](platform::Database& d) {
                         return digestIndex(d, name, index, i, *digests);
                       }});
  }
  for (const Index& index : searched) {
    parts.push_back({rowCost * 3, [name = table.name, index](platform::Database& d) {
                       return entriesFault(d, name, index);
                     }});
    const QString sql = lookupSql(table.name, index);
    for (const auto& [from, to] : slicesOf(table, kSliceRows))
      parts.push_back({double(to - from + 1) * 10, [sql, from, to](platform::Database& d) {
                         return d.scalar(sql, {from, to}).toLongLong() == 0 ? QString() : kDamaged;
                       }});
  }
}

// The page account's parts: one per tree, the schema table's named as this
// engine's page list names it.
void addPageAccountParts(platform::Database& db, const std::vector<Table>& tables, const FileShape& file,
                         const std::vector<quint32>& freePages, std::vector<CheckPart>& parts) {
  std::map<QString, const Table*> byName;
  for (const Table& table : tables) byName[table.name] = &table;
  std::vector<std::pair<QStringList, double>> trees{{{"sqlite_schema", "sqlite_master"}, 1}};
  db.readRows("SELECT name, tbl_name FROM sqlite_master WHERE rootpage != 0", {}, [&](const platform::RowView& row) {
    const QString name = row.value(0).toString(), table = row.value(1).toString();
    const auto found = byName.find(table);
    const double cost = found == byName.end() ? 0
                        : name == table       ? found->second->treeWork() * 0.4
                                              : double(found->second->rows()) * 0.2;
    trees.push_back({{name}, cost + 1});
  });
  auto account = std::make_shared<PageAccount>(file.pageCount, file.pageSize, freePages, int(trees.size()));
  for (const auto& [names, cost] : trees)
    parts.push_back({cost, [names, account](platform::Database& d) { return treePagesFault(d, names, *account); }});
}

}  // namespace

void setRowCheckGroupWork(double work) { rowChecksEach = work < 0 ? kRowChecksEach : work; }

std::vector<CheckPart> databaseCheckParts(platform::Database& db, schema::DatabaseKind kind) {
  std::vector<CheckPart> parts;
  // The schema table with the free list, and the tables the system needs.
  parts.push_back({1, [kind](platform::Database& d) {
                     if (const QString fault = quickCheckFault(d, "sqlite_master");
                         !fault.isEmpty())
                       return fault;
                     common::requireSystemTables(d, kind);
                     return QString();
                   }});
  const FileShape file{db.scalar("PRAGMA page_size").toLongLong(), db.scalar("PRAGMA page_count").toLongLong()};
  const std::optional<std::vector<quint32>> freePages =
      db.scalar("PRAGMA auto_vacuum").toInt() == 0
          ? freeListPages(db, quint32(file.pageSize), quint32(file.pageCount))
          : std::nullopt;
  if (!freePages) {
    // A file with pointer-map pages, or a free list that does not hold
    // together: the engine's check of the whole file says which.
    parts.push_back({double(file.pageCount) * 40,
                     [](platform::Database& d) { return quickCheckFault(d); }});
  }
  std::vector<Table> tables;
  db.readRows("SELECT name, rootpage FROM sqlite_master WHERE type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL %'", {},
              [&](const platform::RowView& row) { tables.push_back({row.value(0).toString(), row.integer(1)}); });
  for (Table& table : tables) {
    table.columns = db.scalar("SELECT count(*) FROM pragma_table_info(?)", {table.name}).toLongLong();
    const bool rowNumbers =
        !db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {table.name})
             .toString()
             .contains(QRegularExpression(R"(\)\s*WITHOUT\s+ROWID\s*$)", QRegularExpression::CaseInsensitiveOption));
    if (!rowNumbers) {
      parts.push_back(integrityCheckPart(table.name, 1e6));
      continue;
    }
    // Each bound on its own: the engine finds a single min() or max() in the
    // tree, both at once only by a scan.
    const QString from = " FROM " + quoted(table.name) + ")";
    db.readRows("SELECT (SELECT min(rowid)" + from + ", (SELECT max(rowid)" + from, {}, [&](const platform::RowView& row) {
      if (row.isNull(0)) return;
      table.firstRow = row.integer(0);
      table.lastRow = row.integer(1);
    });
    addTableParts(db, table, file, parts);
  }
  if (freePages) addPageAccountParts(db, tables, file, *freePages, parts);
  return parts;
}

}  // namespace care
