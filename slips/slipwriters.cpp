// The section writers: the fields of one frame of the slip screen into the
// work row, one edit and one update each, then the writers they chain to.
#include <QVariant>

#include <optional>

#include "common/dbconn.h"
#include "platform/db.h"

#include "common/values.h"
#include "platform/dberror.h"
#include "slips/sliperrors.h"
#include "slips/slipworkrecord.h"

namespace slips {
namespace {

bool writtenBy(const SlipColumn& c, Section section) {
  return c.section == section || c.alsoWrittenBy == section;
}

}  // namespace

void SlipWorkRecord::writeColumns(Section section) {
  if (section == Section::Options) {
    // The warranty needs a chassis number; without one both options go off.
    if (field(QStringLiteral("t4_1")).isEmpty()) setField(QStringLiteral("op1_2"), QStringLiteral("0"));
  }
  row_.edit();
  try {
    for (const SlipColumn& c : slipColumns())
      if (c.usedOn(kind()) && writtenBy(c, section)) row_.setValue(c.column, storedValue(c.kind, field(c.field())));
    row_.update();
  } catch (...) {
    row_.cancelUpdate();
    throw;
  }
}

void SlipWorkRecord::writeSection(Section section) {
  if (section == Section::Contract && kind() != SlipKind::Sale) return;
  writeColumns(section);
  switch (section) {
    case Section::Amounts: writeSection(Section::TradeIn); break;
    case Section::Taxes:
    case Section::TaxableFees:
    case Section::NonTaxableFees: writeSection(Section::Amounts); break;
    case Section::Recycling:
      writeSection(Section::TaxableFees);
      writeSection(Section::NonTaxableFees);
      break;
    default: break;
  }
}

void SlipWorkRecord::writeField(const QString& column) {
  const SlipColumn* c = findSlipColumn(column, kind());
  if (!c) return;
  row_.edit();
  try {
    row_.setValue(c->column, storedValue(c->kind, field(c->field())));
    row_.update();
  } catch (...) {
    row_.cancelUpdate();
    throw;
  }
}

// One transaction for the whole write, so that a save or print does not wait
// for the disk once per section; a failure still keeps the sections written
// before it.
bool SlipWorkRecord::Writ_p() {
  std::optional<platform::Transaction> tx;
  try {
    tx.emplace(common::MainDb());
    if (!hasRow())
      throw platform::DbError(platform::dberr::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"));
    amounts_.recalcBeforeWrite();
    for (const Section s : family_.writeOrder) writeSection(s);
    tx->commit();
    return true;
  } catch (const std::exception& e) {
    try {
      if (tx) tx->commit();
    } catch (const std::exception&) {
      // The transaction rolls back on its own; the box below reports the cause.
    }
    showProcedureError(QStringLiteral("Writ_p"), e);
    return false;
  }
}

}  // namespace slips
