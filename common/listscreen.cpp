#include "common/listscreen.h"

#include <charconv>
#include <functional>

#include "common/dbconn.h"
#include "common/format.h"
#include "common/procerror.h"
#include "common/values.h"
#include "platform/forms_pickwindow.h"

namespace common {

using platform::forms::GridData;
using platform::forms::GridRows;
using platform::RowView;

namespace {

QByteArrayView wholeNumber(qint64 n, char (&digits)[32]) {
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  return QByteArrayView(digits, end - digits);
}

// A whole number as "#,##0" shows it, without going through a text.
QByteArrayView groupedNumber(qint64 n, char (&digits)[32]) {
  char plain[24];
  const auto end = std::to_chars(plain, plain + sizeof plain, n).ptr;
  const char* first = plain + (n < 0 ? 1 : 0);
  const int count = int(end - first);
  char* out = digits;
  if (n < 0) *out++ = '-';
  for (int i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) *out++ = ',';
    *out++ = first[i];
  }
  return QByteArrayView(digits, out - digits);
}

// A number column's cell in its display form: whole numbers without going
// through a text, others (Null and what is no number as 0) through the form.
QByteArrayView numberCell(const RowView& row, int i, ListForm form, char (&digits)[32], QByteArray& text) {
  const bool amount = form == ListForm::Amount;
  if (row.isInteger(i)) return amount ? groupedNumber(row.integer(i), digits) : wholeNumber(row.integer(i), digits);
  text = formatNumber(N_chk(row.value(i)), amount ? fmt::YenZero : fmt::Plain).toUtf8();
  return QByteArrayView(text);
}

// The rows go straight from the query into the list's one copy: texts as
// stored, numbers as a recordset shows them, amounts formatted. Columns past
// the described ones are not shown; `each` sees every row.
int readInto(platform::Database& db, GridRows& rows, const std::vector<ListColumn>& columns, const QString& sql,
             const platform::Params& params, const std::function<void(const RowView&)>& each) {
  requireOpen(db);
  int read = 0;
  char digits[32];
  QByteArray formatted;
  const int shown = int(columns.size());
  db.readRows(sql, params, [&](const RowView& row) {
    for (int i = 0; i < shown; ++i) {
      const ListForm form = columns[size_t(i)].form;
      if (form != ListForm::AsStored) {
        rows.addCell(numberCell(row, i, form, digits, formatted));
        continue;
      }
      // How the cell is stored, asked once.
      switch (row.kind(i)) {
        case RowView::Kind::Text: rows.addCell(row.utf8(i)); break;
        case RowView::Kind::Null: rows.addCell(QByteArrayView()); break;
        case RowView::Kind::Integer: rows.addCell(wholeNumber(row.integer(i), digits)); break;
        default: rows.addCell(row.value(i).toString());
      }
    }
    rows.endRow();
    each(row);
    ++read;
  });
  return read;
}

// True when the statement's rows are sorted for its order rather than read
// through an index that serves it.
bool sortsForOrder(platform::Database& db, const QString& sql, const platform::Params& params) {
  for (const QString& step : db.queryPlan(sql, params))
    if (step.contains(QLatin1String("USE TEMP B-TREE FOR ORDER BY"))) return true;
  return false;
}

}  // namespace

QVariant ListScreen::LastValue::value() const {
  switch (kind) {
    case Kind::Null: return QVariant();
    case Kind::Integer: return integer;
    case Kind::Text: return QString::fromStdString(text);
    case Kind::Other: return other;
  }
  return QVariant();
}

bool ListScreen::show(ListDescription description) {
  ListDescription heldDescription = std::move(description_);
  GridData held = std::move(list_);
  std::vector<LastValue> heldLast = std::move(last_);
  const bool heldMore = more_;
  const std::optional<bool> heldSorted = sorted_;
  const QString routine = description.routine;
  description_ = std::move(description);
  list_ = GridData{};
  for (const ListColumn& c : description_.columns) list_.columns.push_back({c.heading, c.width, c.alignment});
  last_.clear();
  more_ = false;
  sorted_.reset();
  if (description_.from.isEmpty()) return true;
  try {
    readPage(description_.order.empty() ? 0 : kFirstPage);
    return true;
  } catch (const platform::DbError& e) {
    description_ = std::move(heldDescription);
    list_ = std::move(held);
    last_ = std::move(heldLast);
    more_ = heldMore;
    sorted_ = heldSorted;
    showProcedureError(routine, e);
    return false;
  }
}

void ListScreen::readMoreRows() {
  if (!more_) return;
  try {
    // Read page by page, an order that no index serves would read and sort
    // every remaining row for each page: the rest at once costs one page.
    if (!sorted_) sorted_ = sortsForOrder(database(), listStatement(description_, true), description_.params);
    readPage(*sorted_ ? 0 : kNextPage);
  } catch (const platform::DbError& e) {
    more_ = false;
    showProcedureError(description_.routine, e);
  }
}

// After the last row read in the order k1, k2, ... kn: k1 past its value, or
// equal and the rest after. Written so that the index searches to the place
// ("k1 >= ? AND (k1 > ? OR ...)"; a row value would scan).
QString ListScreen::afterLastRead(platform::Params& params) const {
  QString after;
  for (size_t i = description_.order.size(); i-- > 0;) {
    const ListKey& key = description_.order[i];
    const QVariant v = last_[i].value();
    const QString past = key.descending ? " < ?" : " > ?";
    const QString notBefore = key.descending ? " <= ?" : " >= ?";
    const QString rest = after;
    platform::Params restParams = params;
    params.clear();
    if (v.isNull()) {
      // Null comes first going up: the rest of the Nulls, then every value.
      if (key.descending) after = key.term + " IS NULL" + (rest.isEmpty() ? " AND 0" : " AND (" + rest + ")");
      else after = rest.isEmpty() ? key.term + " IS NOT NULL"
                                  : "((" + key.term + " IS NULL AND (" + rest + ")) OR " + key.term + " IS NOT NULL)";
      params << restParams;
    } else {
      if (rest.isEmpty()) {
        after = key.term + past;
        params << v;
      } else {
        after = key.term + notBefore + " AND (" + key.term + past + " OR (" + rest + "))";
        params << v << v << restParams;
      }
      // Null comes last going down.
      if (key.descending && key.nullable) after = "(" + after + " OR " + key.term + " IS NULL)";
    }
  }
  return after;
}

// The next `rows` rows after the last one read, through the order's index;
// 0 reads them all.
void ListScreen::readPage(int rows) {
  const ListDescription& d = description_;
  platform::Params params = d.params;
  QString after;
  if (!last_.empty()) {
    platform::Params afterParams;
    after = afterLastRead(afterParams);
    params << afterParams;
  }
  // The order's terms are read too, not shown: where the next page starts.
  QString sql = listStatement(d, true, after);
  if (rows > 0) {
    sql += " LIMIT ?";
    params << rows;
  }
  const int shown = int(d.columns.size());
  // Room for the page's rows and cells at once rather than as they come.
  if (rows > 0) list_.rows.reserve(list_.rows.size() + size_t(rows), shown);
  std::vector<LastValue> last(d.order.size());
  int counted = 0;
  const int read = readInto(database(), list_.rows, d.columns, sql, params, [&](const RowView& row) {
    // Only a full page goes on: its last row is where the next one starts.
    if (++counted != rows) return;
    for (size_t k = 0; k < last.size(); ++k) {
      const int i = shown + int(k);
      LastValue& v = last[k];
      if (row.isNull(i)) {
        v.kind = LastValue::Kind::Null;
      } else if (row.isInteger(i)) {
        v.kind = LastValue::Kind::Integer;
        v.integer = row.integer(i);
      } else if (row.isText(i)) {
        v.kind = LastValue::Kind::Text;
        const QByteArrayView t = row.utf8(i);
        v.text.assign(t.data(), size_t(t.size()));
      } else {
        v.kind = LastValue::Kind::Other;
        v.other = row.value(i);
      }
    }
  });
  more_ = rows > 0 && read == rows;
  if (more_ && !last.empty()) last_ = std::move(last);
}

platform::Database& ListScreen::database() const {
  return description_.database ? *description_.database : MainDb();
}

QString listStatement(const ListDescription& list, bool withOrderTerms, const QString& after) {
  QStringList select;
  for (const ListColumn& c : list.columns) select << c.value;
  QStringList orderBy;
  for (const ListKey& k : list.order) {
    if (withOrderTerms) select << k.term;
    orderBy << k.term + (k.descending ? " DESC" : "");
  }
  QStringList where;
  if (!list.where.isEmpty()) where << "(" + list.where + ")";
  if (!after.isEmpty()) where << after;
  QString sql = "SELECT " + select.join(", ") + " FROM " + list.from;
  if (!where.isEmpty()) sql += " WHERE " + where.join(" AND ");
  if (!orderBy.isEmpty()) sql += " ORDER BY " + orderBy.join(", ");
  return sql;
}

void showListIn(QTableView* grid, ListScreen& list) {
  platform::forms::fillGrid(grid, list.list(),
                            {.available = [&list] { return list.hasMoreRows(); },
                             .read = [&list]() -> const GridData& {
                               list.readMoreRows();
                               return list.list();
                             }});
}

}  // namespace common
