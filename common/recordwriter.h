#pragma once
// Writes a record's rows inside the caller's transaction: each statement
// runs under the current step's label, and a failure carries that label
// (for a row written in one statement, the label of the column the
// database names) so the save can say where it stopped.
//
//   common::RecordWriter w(db);            // inside a platform::Transaction
//   w.step("伝票番号チェック");
//   w.advanceCounter(IniKey::Siire_IDenNo);
//   w.insert("zaiko", table.collect(model));
//   ... catch (const common::StepError& e) { common::showStepError(e); }
#include <QString>
#include <QVariant>

#include <stdexcept>

#include "common/recordtable.h"
#include "common/settingcatalogue.h"
#include "common/values.h"
#include "platform/db.h"

namespace common {

// A failure of a write at a step.
struct StepError : std::runtime_error {
  StepError(QString step, int number, QString description);
  QString step;
  int number;
  QString description;
};

class RecordWriter {
 public:
  explicit RecordWriter(platform::Database& db) : db_(db) {}

  void step(const QString& label) { step_ = label; }
  const QString& currentStep() const { return step_; }

  // A statement under the current step.
  int execute(const QString& sql, const platform::Params& params = {});
  QVariant scalar(const QString& sql, const platform::Params& params = {});
  // The row in one statement; the step becomes the first value's.
  void insert(const QString& table, const BoundValues& values);
  // The rows where `keyColumn` = `key` rewritten; false when there is none.
  bool update(const QString& table, const BoundValues& values, const QString& keyColumn, const QVariant& key);
  // The counter moved on by one (common/counter.h); returns the number it held.
  Number advanceCounter(IniKey key);

 private:
  int write(const BoundValues& values, const QString& sql, const platform::Params& params);

  platform::Database& db_;
  QString step_;
};

// The save's box for a failed step: the step's label and the fixed message
// of the error number; for a number without one, the label, then the
// procedure box of `procedure`.
void showStepError(const StepError& e, const QString& procedure = QStringLiteral("保存_Click"));

}  // namespace common
