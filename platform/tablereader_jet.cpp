// Jet files (the previous version's databases) through libmdb, read only.
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <mdbtools.h>

#include "platform/tablereader_backends.h"

namespace platform {
namespace {

// Jet stores a date as days since 1899-12-30 in a double; the fraction is
// the time of day whatever the sign (-1.25 is 1899-12-29 06:00). Jet's dates
// reach from the year 100 to 9999; anything else (a far number, not a
// number at all) is no date Jet wrote, and gives none.
std::optional<QDateTime> jetDate(double stored) {
  constexpr double beforeFirst = -657435;  // the day before 0100-01-01
  constexpr double afterLast = 2958466;    // 10000-01-01
  if (!(stored > beforeFirst && stored < afterLast)) return std::nullopt;
  double whole = 0;
  const double fraction = std::fabs(std::modf(stored, &whole));
  qint64 days = qint64(whole);
  qint64 seconds = std::llround(fraction * 86400.0);
  if (seconds >= 86400) {
    seconds -= 86400;
    days += stored < 0 ? -1 : 1;
  }
  const QDate date = QDate(1899, 12, 30).addDays(days);
  return QDateTime(date, QTime(0, 0).addSecs(int(seconds)), Qt::UTC);
}

// A single as the shortest decimal that reads back as the same single.
double singleValue(float stored) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text - 1, stored).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}

// A currency value is a 64-bit count of ten-thousandths.
QString currencyText(qint64 stored) {
  const bool negative = stored < 0;
  const quint64 magnitude = negative ? quint64(0) - quint64(stored) : quint64(stored);
  QString text = QString::number(magnitude / 10000);
  if (const quint64 rest = magnitude % 10000) {
    QString fraction = QString::number(rest).rightJustified(4, '0');
    while (fraction.endsWith('0')) fraction.chop(1);
    text += '.' + fraction;
  }
  return negative ? '-' + text : text;
}

template <typename T>
T little(const unsigned char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);  // Jet files and this machine are little-endian
  return value;
}

ColumnKind kindOf(const MdbColumn& col) {
  switch (col.col_type) {
    case MDB_BOOL: return ColumnKind::YesNo;
    case MDB_BYTE: return ColumnKind::Byte;
    case MDB_INT: return ColumnKind::Integer;
    case MDB_LONGINT: case MDB_COMPLEX: return ColumnKind::Long;
    case MDB_MONEY: case MDB_NUMERIC: return ColumnKind::Currency;
    case MDB_FLOAT: return ColumnKind::Single;
    case MDB_DOUBLE: return ColumnKind::Double;
    case MDB_DATETIME: return ColumnKind::DateTime;
    case MDB_MEMO: return ColumnKind::Memo;
    case MDB_BINARY: case MDB_OLE: return ColumnKind::Binary;
    default: return ColumnKind::Text;  // text and replication ids
  }
}

// A table is read through its map of pages. libmdb takes that map on trust:
// one missing or shorter than its own header (a damaged definition page
// pointing it anywhere) ends the program with a segmentation fault at the
// first row, so such a table is never read.
bool hasPageMap(const MdbTableDef* table) { return table->usage_map && table->map_sz >= 5; }

struct TableDef {
  explicit TableDef(MdbTableDef* t) : def(t) {}
  ~TableDef() { if (def) mdb_free_tabledef(def); }
  TableDef(const TableDef&) = delete;
  TableDef& operator=(const TableDef&) = delete;
  MdbTableDef* def;
};

class JetTables final : public TableReader {
 public:
  JetTables(const QString& path, MdbHandle* mdb, qint64 fileSize) : path_(path), mdb_(mdb), fileSize_(fileSize) {}
  ~JetTables() override { mdb_close(mdb_); }

  QStringList tables() const override {
    QStringList names;
    for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
      if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
        names << QString::fromUtf8(entry->object_name);
    }
    return names;
  }

  std::vector<TableColumn> columns(const QString& table) const override {
    TableDef def(openTable(table));
    std::vector<TableColumn> result;
    for (unsigned i = 0; i < def.def->num_cols; ++i) {
      const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def.def->columns, i));
      result.push_back({QString::fromUtf8(col->name), kindOf(*col)});
    }
    return result;
  }

  void readRows(const QString& table, const std::function<void(const QVariantList&)>& each) const override {
    TableDef def(openTable(table));
    MdbTableDef* t = def.def;
    mdb_rewind_table(t);
    std::vector<MdbField> fields(MDB_MAX_COLS);
    QVariantList row;
    unsigned read = 0;
    while (mdb_fetch_row(t)) {
      ++read;
      // libmdb has just read the row into its page buffer; take the values
      // from the raw row ourselves (its own text forms lose far dates).
      int start = 0;
      size_t size = 0;
      if (mdb_find_row(mdb_, int(t->cur_row) - 1, &start, &size) != 0)
        throw TableReadError(damaged(table));
      start &= 0x1fff;
      const int count = mdb_crack_row(t, start, size, fields.data());
      row = QVariantList(int(t->num_cols));
      for (int i = 0; i < count; ++i) {
        const MdbField& f = fields[size_t(i)];
        if (f.colnum < 0 || unsigned(f.colnum) >= t->num_cols) continue;
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, f.colnum));
        row[f.colnum] = value(table, col, f);
      }
      each(row);
    }
    // libmdb skips what it cannot read (a page past the end of a cut-off
    // file, say) with only a note on stderr: fewer rows than the table's
    // own count is a damaged file, never a short table.
    if (read != t->num_rows) throw TableReadError(damaged(table));
  }

 private:
  QString damaged(const QString& table) const {
    return QString("%1 のテーブル %2 を読めません（ファイルが壊れています）。").arg(path_, table);
  }

  MdbTableDef* openTable(const QString& table) const {
    for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
      if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry)) continue;
      if (QString::fromUtf8(entry->object_name) != table) continue;
      MdbTableDef* def = mdb_read_table(entry);
      if (!def) throw TableReadError(damaged(table));
      if (!hasPageMap(def) || !mdb_read_columns(def)) {
        mdb_free_tabledef(def);
        throw TableReadError(damaged(table));
      }
      return def;
    }
    throw TableReadError(unknownTableMessage(path_, table), TableReadError::Reason::NoSuchTable);
  }

  QVariant value(const QString& table, MdbColumn* col, const MdbField& f) const {
    const unsigned char* p = mdb_->pg_buf + f.start;
    if (col->col_type == MDB_BOOL) return QVariant(!f.is_null);  // a yes/no lives in the null mask
    if (f.is_null) return QVariant();
    const auto needs = [&](int bytes) {
      if (f.siz < bytes || f.start < 0 || f.start + bytes > int(sizeof mdb_->pg_buf))
        throw TableReadError(damaged(table));
    };
    switch (col->col_type) {
      case MDB_BYTE: needs(1); return qint64(p[0]);
      case MDB_INT: needs(2); return qint64(little<qint16>(p));
      case MDB_LONGINT: case MDB_COMPLEX: needs(4); return qint64(little<qint32>(p));
      case MDB_FLOAT: needs(4); return singleValue(little<float>(p));
      case MDB_DOUBLE: needs(8); return little<double>(p);
      case MDB_MONEY: needs(8); return currencyText(little<qint64>(p));
      case MDB_DATETIME: {
        needs(8);
        const std::optional<QDateTime> date = jetDate(little<double>(p));
        if (!date) throw TableReadError(damaged(table));
        return *date;
      }
      case MDB_BINARY: return QByteArray(reinterpret_cast<const char*>(p), f.siz);
      case MDB_OLE: return oleValue(table, col, f);
      case MDB_MEMO: {
        needs(4);
        // The memo's length precedes it; make libmdb's text buffer big
        // enough for the whole memo in UTF-8. A memo longer than the file
        // holding it is a damaged length, for which libmdb would ask for up
        // to a gigabyte (and the buffer three), failing the whole program
        // where memory is short.
        const size_t length = little<quint32>(p) & 0x3fffffff;
        if (qint64(length) > fileSize_) throw TableReadError(damaged(table));
        mdb_set_bind_size(mdb_, std::max<size_t>(MDB_BIND_SIZE, length * 3 + 16));
        return textValue(MDB_MEMO, f);
      }
      default: return textValue(col->col_type, f);
    }
  }

  QString textValue(int type, const MdbField& f) const {
    char* text = mdb_col_to_string(mdb_, mdb_->pg_buf, f.start, type, f.siz);
    const QString result = QString::fromUtf8(text ? text : "");
    g_free(text);
    return result;
  }

  QByteArray oleValue(const QString& table, MdbColumn* col, const MdbField& f) const {
    // libmdb takes an OLE value's header from the column's bound buffer and
    // copies each piece (at most one page) into that same buffer. The pieces
    // are taken one by one here, never beyond the length the value gives
    // itself (and that never beyond the file): libmdb's own mdb_ole_read_full
    // follows a damaged chain that points back into itself without end,
    // its memory growing a page at each turn.
    if (f.siz < MDB_MEMO_OVERHEAD) throw TableReadError(damaged(table));
    const qint64 length = little<quint32>(mdb_->pg_buf + f.start) & 0x3fffffff;
    if (length > fileSize_) throw TableReadError(damaged(table));
    unsigned char header[MDB_MEMO_OVERHEAD];
    std::memcpy(header, mdb_->pg_buf + f.start, MDB_MEMO_OVERHEAD);
    std::vector<unsigned char> bound(std::max<size_t>(2 * sizeof mdb_->pg_buf, MDB_BIND_SIZE));
    std::memcpy(bound.data(), header, MDB_MEMO_OVERHEAD);
    void* previous = col->bind_ptr;
    col->bind_ptr = bound.data();
    col->cur_value_start = f.start;
    col->cur_value_len = f.siz;
    QByteArray result;
    bool overlong = false;
    for (size_t piece = mdb_ole_read(mdb_, col, header, bound.size()); piece > 0 && !overlong;
         piece = mdb_ole_read_next(mdb_, col, header)) {
      overlong = result.size() + qint64(piece) > length;
      if (!overlong) result.append(reinterpret_cast<const char*>(bound.data()), qsizetype(piece));
    }
    col->bind_ptr = previous;
    if (overlong) throw TableReadError(damaged(table));
    return result;
  }

  QString path_;
  MdbHandle* mdb_;
  qint64 fileSize_;
};

// The file's tables, read from the catalogue table MSysObjects into libmdb's
// catalogue as its own mdb_read_catalog does, but without each object's
// property blob: libmdb parses those blobs without end, allocating as it
// goes, when a property record gives its length as 0 (a cleared stretch of
// a damaged file), and the values read here need no property. The names are
// taken into buffers of libmdb's binding size, not the fixed buffers its
// own reading binds. False when the catalogue is unreadable or holds fewer
// rows than its count (libmdb skipped pages it could not read).
bool readTableCatalog(MdbHandle* mdb) {
  mdb_free_catalog(mdb);
  mdb->catalog = g_ptr_array_new();
  mdb->num_catalog = 0;
  MdbCatalogEntry objects{};  // outlives the table read through it
  objects.mdb = mdb;
  objects.object_type = MDB_TABLE;
  objects.table_pg = 2;  // the catalogue's own definition is always on page 2
  g_strlcpy(objects.object_name, "MSysObjects", sizeof objects.object_name);
  TableDef table(mdb_read_table(&objects));
  if (!table.def || !hasPageMap(table.def) || !mdb_read_columns(table.def)) return false;
  const size_t bound = std::max<size_t>(mdb->bind_size, MDB_BIND_SIZE) + 1;
  std::vector<char> id(bound), name(bound), type(bound), flags(bound);
  const std::pair<const char*, char*> columns[] = {
      {"Id", id.data()}, {"Name", name.data()}, {"Type", type.data()}, {"Flags", flags.data()}};
  for (const auto& [column, buffer] : columns)
    if (mdb_bind_column_by_name(table.def, const_cast<gchar*>(column), buffer, nullptr) < 1) return false;
  mdb_rewind_table(table.def);
  unsigned read = 0;
  while (mdb_fetch_row(table.def)) {
    ++read;
    if (std::atoi(type.data()) != MDB_TABLE) continue;
    auto* entry = static_cast<MdbCatalogEntry*>(g_malloc0(sizeof(MdbCatalogEntry)));
    entry->mdb = mdb;
    g_strlcpy(entry->object_name, name.data(), sizeof entry->object_name);
    entry->object_type = MDB_TABLE;
    entry->table_pg = std::strtoul(id.data(), nullptr, 10) & 0x00FFFFFF;
    entry->flags = int(std::strtol(flags.data(), nullptr, 10));
    g_ptr_array_add(mdb->catalog, entry);
    ++mdb->num_catalog;
  }
  return read == table.def->num_rows;
}

}  // namespace

std::unique_ptr<TableReader> openJetTables(const QString& path) {
  // libmdb opens the file for reading only (no MDB_WRITABLE).
  MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
  if (!mdb) throw TableReadError(QString("%1 を Jet データベースとして開けません。").arg(path), TableReadError::Reason::NotADatabase);
  const qint64 size = QFileInfo(path).size();
  if (mdb->fmt->pg_size <= 0 || size % mdb->fmt->pg_size != 0 || !readTableCatalog(mdb)) {
    mdb_close(mdb);
    throw TableReadError(QString("%1 のテーブル一覧を読めません（ファイルが壊れています）。").arg(path));
  }
  return std::make_unique<JetTables>(path, mdb, size);
}

}  // namespace platform
