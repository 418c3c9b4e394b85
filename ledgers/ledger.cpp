/*
 * Keeps one code-and-name ledger as the texts of its boxes, a mode and a text copy of its whole
 * table, with the table and its columns co, na and kin chosen by the LedgerKind. On the weight tax
 * kind (amountInName) the na column holds an amount, so it is formatted, compared and stored as
 * one; on three-field kinds kin adds the amount box. enterCode must run before leaveCode, since
 * the lookup only replaces the boxes when the code differs from the one remembered on entry. A
 * successful save or delete ends in Clear_p, so the grid is read again after every write.
 */
#include "ledgers/ledger.h"

#include "common/bytelimit.h"
#include "common/amountbox.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/procerror.h"
#include "common/text.h"
#include "common/values.h"
#include "platform/dberror.h"
#include "platform/msgbox.h"

namespace ledgers {
namespace {

using common::fmt::YenZero;

QString plainNumber(const QVariant& value) { return common::N_chk(value).toPlainText(); }

}  // namespace

Ledger::Ledger(const LedgerKind& kind) : kind_(kind) {
  for (int i = 0; i < kind_.headings.size(); ++i) {
    // Only the second column is right-aligned, and only when it shows an amount.
    const bool rightAligned = i == 1 && kind_.amountInName();
    grid_.columns.push_back({kind_.headings[i], platform::forms::kStandardWidth,
                             rightAligned ? Qt::AlignRight : Qt::AlignLeft});
  }
}

// The name as the boxes show it: Null as an empty text; the weight tax's
// amount as its stored digits.
QString Ledger::storedName(const QVariant& value) const {
  if (value.isNull()) return QString();
  return kind_.amountInName() ? plainNumber(value) : value.toString();
}

// A row as the grid shows it: code, name (the weight tax's amount formatted
// "#,##0") and, on the three-field screens, the amount as plain digits.
QStringList Ledger::cellsOf(const platform::Recordset& rs) const {
  QStringList row{rs.text("co")};
  // A Null amount shows as an empty cell rather than a formatted zero.
  if (kind_.amountInName())
    row << (rs.isNull("na") ? QString() : common::formatNumber(common::N_chk(rs.value("na")), YenZero));
  else
    row << rs.text("na");
  if (kind_.threeField()) row << plainNumber(rs.value("kin"));
  return row;
}

platform::Recordset Ledger::rowOf(const QString& rowCode) const {
  // The table name comes from the kind; the code is passed as a bound parameter.
  return common::MainDb().snapshot(QStringLiteral("SELECT * FROM %1 WHERE co = ?").arg(kind_.table), {rowCode});
}

void Ledger::readGrid() {
  // The rows are emptied first, so a failed read leaves the grid empty and gridShown() false.
  grid_.rows.clear();
  QString columns = QStringLiteral("co, na");
  if (kind_.threeField()) columns += QStringLiteral(", kin");
  try {
    platform::Recordset rs = common::MainDb().snapshot(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY co").arg(columns, kind_.table));
    for (; !rs.eof(); rs.moveNext()) grid_.rows.push_back(cellsOf(rs));
  } catch (const std::exception& e) {
    // The error is shown under the procedure name Form_Setp and not passed on.
    common::showProcedureError(QStringLiteral("Form_Setp"), e);
  }
}

void Ledger::Clear_p() {
  readGrid();
  code.clear();
  name.clear();
  amount.clear();
  // With the remembered code empty, any code typed into the cleared box counts as changed on
  // leaving it.
  remembered_.clear();  // the empty code box has the focus again
  setMode(LedgerMode::New);
}

CodeLookup Ledger::leaveCode() {
  const std::optional<platform::Recordset> row = lookUpCode([this] { return rowOf(code); }, code, remembered_);
  // A failed lookup leaves boxes and mode untouched.
  if (!row) return CodeLookup::Failed;
  // With "01" remembered, leaving on "02" loads that row's name, while leaving on "01" again keeps
  // what the clerk has edited in the other boxes.
  const bool changed = code != remembered_;
  if (row->isEmpty()) {
    setMode(LedgerMode::New);
    if (changed) {
      name.clear();
      amount.clear();
    }
  } else {
    setMode(LedgerMode::Change);
    if (changed) {
      name = storedName(row->value("na"));
      if (kind_.threeField()) amount = plainNumber(row->value("kin"));
    }
  }
  return changed ? CodeLookup::Changed : CodeLookup::Same;
}

QStringList Ledger::boxValues() const {
  // Amounts go through comparableAmount so that the same amount written two ways compares equal
  // against the loaded values.
  QStringList values{kind_.amountInName() ? comparableAmount(name) : name};
  if (kind_.threeField()) values << comparableAmount(amount);
  return values;
}

Ledger::AfterName Ledger::leaveName() {
  if (kind_.amountInName()) {
    // A refused amount keeps the focus in the name box; an accepted one is formatted and the focus
    // goes to the code box.
    if (common::refuseBeyondRange(name, nameOnEntry_)) return AfterName::NameBox;
    name = common::amountOnLeave(name, YenZero);
    return AfterName::CodeBox;
  }
  // A kind with no byte limit has no check here.
  if (kind_.nameCheckBytes == 0) return AfterName::AsSent;
  const bool fee = kind_.rule == LedgerRule::FeeName;
  const bool cut = common::enforceByteLimit(
      name, {.bytes = kind_.nameCheckBytes,
             .cut = common::CutRule::LongestThatFits,
             .message = fee ? QStringLiteral("文字数は、半角２０文字以内です。") : QStringLiteral("文字数が多すぎます"),
             .focusBack = fee});
  return cut ? AfterName::CodeBox : AfterName::AsSent;
}

void Ledger::enterAmount() { amount = common::amountOnEntry(amount); }

void Ledger::leaveAmount() { amount = common::amountOnLeave(amount, YenZero); }

bool Ledger::pick(int row) {
  // A click outside the data rows, or on a row with an empty code, gives an empty new entry
  // instead of a read.
  if (!grid_.hasRow(row) || grid_.rows[size_t(row)].value(0).isEmpty()) {
    code.clear();
    name.clear();
    amount.clear();
    setMode(LedgerMode::New);
    return true;
  }
  const QString picked = grid_.rows[size_t(row)].value(0);
  const std::optional<platform::Recordset> stored = readPicked([&] { return rowOf(picked); });
  // When the re-read fails, code, boxes and mode stay as they were.
  if (!stored) return false;
  const QStringList cells = cellsOf(*stored);
  code = picked;
  name = cells.value(1);
  // The grid cell holds plain digits; the amount box gets them formatted like a left amount box.
  if (kind_.threeField()) amount = common::formatNumber(common::N_chk(cells.value(2)), YenZero);
  setMode(LedgerMode::Change);
  return true;
}

bool Ledger::save() {
  refusal_.clear();
  // The checks run in this order and the first one that refuses ends the save, leaving its message
  // and the box to focus in refusal_.
  if (refusal_.blankCode(code)) return false;
  if (refusal_.blank(name,
                     kind_.amountInName() ? QStringLiteral("登録する金額を入力してください。")
                                          : QStringLiteral("登録する内容を入力してください。"),
                     QStringLiteral("Text2")))
    return false;
  if (kind_.amountInName() && refusal_.notAnAmountToStore(name, QStringLiteral("Text2"))) return false;
  if (kind_.threeField() && refusal_.notAnAmountToStore(amount, QStringLiteral("Text3"))) return false;
  try {
    platform::Recordset row = common::MainDb().dynaset(kind_.table, QStringLiteral("co = ?"), {code});
    // New mode adds a row, Change mode edits the one found by the code.
    if (mode_ == LedgerMode::New) row.addNew();
    else row.edit();
    row.setValue("co", code);
    row.setValue("na", kind_.amountInName() ? common::amountToStore(name) : QVariant(name));
    if (kind_.threeField()) row.setValue("kin", common::amountToStore(amount));
    row.update();
  } catch (const platform::DbError& e) {
    // saveFailed decides the mode after a database error from the mode the save was made in.
    setMode(saveFailed(mode_, e));
    return false;
  }
  Clear_p();
  return true;
}

bool Ledger::remove() {
  if (!deleteShown()) return false;
  // The intake supplier with code "00" can never be deleted.
  if (kind_.rule == LedgerRule::KeepIntakeSupplier && code == QLatin1String("00")) {
    platform::msgBox(QStringLiteral("古物処理との関連で、このデータは削除出来ません。"), platform::mb::Critical,
                     QStringLiteral("削除確認"));
    return false;
  }
  // Nothing is cleared when the clerk declines or the delete fails.
  if (!confirmDelete() || !deleteRow(kind_.table, code)) return false;
  Clear_p();
  return true;
}

}  // namespace ledgers
