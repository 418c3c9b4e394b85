#include "common/recordwriter.h"

#include <QStringList>

#include "common/counter.h"
#include "common/procerror.h"
#include "platform/dberror.h"
#include "platform/msgbox.h"

namespace common {
namespace {

// The column a database error names (a CHECK constraint "len_t1_1" or a
// "table.column" of a NOT NULL failure); empty when it names none.
QString columnOfError(const QString& detail) {
  const QString tail = detail.mid(detail.lastIndexOf(':') + 1).trimmed();
  for (const char* prefix : {"len_", "kind_", "nonempty_"})
    if (tail.startsWith(QLatin1String(prefix))) return tail.mid(int(qstrlen(prefix)));
  const int dot = tail.indexOf('.');
  return dot > 0 ? tail.mid(dot + 1) : QString();
}

// The text after the step label for a database error number: the save's
// fixed message, set off by a blank; empty for the numbers without one.
QString errorText(int number) {
  const QString message = saveErrorMessage(number);
  if (message.isEmpty() || message.startsWith(QChar(' '))) return message;
  return QChar(' ') + message;
}

// The columns of `values`, each followed by `suffix`, separated by ", ".
// Built in one piece: a save writes rows of a hundred columns and more.
QString columnList(const BoundValues& values, QLatin1StringView suffix) {
  QString out;
  out.reserve(qsizetype(values.size()) * (14 + suffix.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += QLatin1String(", ");
    out += values[i].column;
    out += suffix;
  }
  return out;
}

// "?, ?, ?": one mark for each of `count` values.
QString marks(size_t count) {
  QString out;
  out.reserve(qsizetype(count) * 3);
  for (size_t i = 0; i < count; ++i) out += i > 0 ? QLatin1String(", ?") : QLatin1String("?");
  return out;
}

platform::Params paramsOf(const BoundValues& values) {
  platform::Params params;
  params.reserve(qsizetype(values.size()) + 1);
  for (const BoundValue& v : values) params << v.value;
  return params;
}

}  // namespace

StepError::StepError(QString step_, int number_, QString description_)
    : std::runtime_error(description_.toStdString()),
      step(std::move(step_)),
      number(number_),
      description(std::move(description_)) {}

int RecordWriter::execute(const QString& sql, const platform::Params& params) {
  try {
    return db_.execute(sql, params);
  } catch (const platform::DbError& e) {
    throw StepError(step_, e.number(), e.description());
  }
}

QVariant RecordWriter::scalar(const QString& sql, const platform::Params& params) {
  try {
    return db_.scalar(sql, params);
  } catch (const platform::DbError& e) {
    throw StepError(step_, e.number(), e.description());
  }
}

void RecordWriter::insert(const QString& table, const BoundValues& values) {
  write(values,
        "INSERT INTO " + table + " (" + columnList(values, {}) + ") VALUES (" + marks(values.size()) + ")",
        paramsOf(values));
}

bool RecordWriter::update(const QString& table, const BoundValues& values, const QString& keyColumn,
                          const QVariant& key) {
  platform::Params params = paramsOf(values);
  params << key;
  const QString sets = columnList(values, QLatin1String(" = ?"));
  return write(values, "UPDATE " + table + " SET " + sets + " WHERE " + keyColumn + " = ?", params) > 0;
}

int RecordWriter::write(const BoundValues& values, const QString& sql, const platform::Params& params) {
  if (!values.empty()) step_ = values.front().step;
  try {
    return db_.execute(sql, params);
  } catch (const platform::DbError& e) {
    const QString column = columnOfError(e.detail());
    for (const BoundValue& v : values)
      if (v.column.compare(column, Qt::CaseInsensitive) == 0) step_ = v.step;
    throw StepError(step_, e.number(), e.description());
  }
}

Number RecordWriter::advanceCounter(IniKey key) {
  try {
    return common::advanceCounter(db_, key);
  } catch (const platform::DbError& e) {
    throw StepError(step_, e.number(), e.description());
  }
}

void showStepError(const StepError& e, const QString& procedure) {
  if (ToldFailures::afterDatabaseFailure()) return;
  const QString text = errorText(e.number);
  if (!text.isEmpty()) {
    ToldFailures::note(e.number);
    platform::msgBox(e.step + text);
    return;
  }
  platform::msgBox(e.step);
  showProcedureError(procedure, e.number, e.description);
}

}  // namespace common
