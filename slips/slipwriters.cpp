// The section writers: the fields of one frame of the slip screen into the
// work row, one edit and one update each, then the writers they chain to.
#include <QScopeGuard>
#include <QVariant>

#include <algorithm>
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

void SlipWorkRecord::applyOptionRule() {
  // The warranty needs a chassis number; without one both options go off.
  if (field(QStringLiteral("t4_1")).isEmpty()) setField(QStringLiteral("op1_2"), QStringLiteral("0"));
}

void SlipWorkRecord::writeColumns(Section section) {
  if (section == Section::Options) applyOptionRule();
  row_.edit();
  try {
    for (const SlipColumn* c : slipColumnsOf(kind()).all())
      if (writtenBy(*c, section)) setRowValue(*c, storedValue(c->kind, sourceText(*c)));
    row_.update();
  } catch (...) {
    row_.cancelUpdate();
    throw;
  }
}

void SlipWorkRecord::writeSection(Section section) {
  if (section == Section::Contract && kind() != SlipKind::Sale) return;
  if (gathering_) {
    if (std::find(gathered_.begin(), gathered_.end(), section) == gathered_.end()) gathered_.push_back(section);
  } else {
    writeColumns(section);
  }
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

// Every gathered section in one update. When that fails, they are written
// one by one, so that the sections before the failing one stay written and
// its error is the one reported.
void SlipWorkRecord::writeGathered() {
  gathering_ = false;
  std::vector<Section> sections;
  sections.swap(gathered_);
  if (sections.empty()) return;
  if (std::find(sections.begin(), sections.end(), Section::Options) != sections.end()) applyOptionRule();
  row_.edit();
  try {
    for (const SlipColumn* c : slipColumnsOf(kind()).all()) {
      for (const Section s : sections) {
        if (writtenBy(*c, s)) {
          setRowValue(*c, storedValue(c->kind, sourceText(*c)));
          break;
        }
      }
    }
    row_.update();
    return;
  } catch (...) {
    row_.cancelUpdate();
  }
  for (const Section s : sections) writeColumns(s);
}

void SlipWorkRecord::writeFields(const QStringList& columns) {
  std::vector<const SlipColumn*> known;
  for (const QString& column : columns)
    if (const SlipColumn* c = findSlipColumn(column, kind())) known.push_back(c);
  writeEach(known);
}

void SlipWorkRecord::writeEach(const std::vector<const SlipColumn*>& columns) {
  if (columns.empty()) return;
  row_.edit();
  try {
    for (const SlipColumn* c : columns) setRowValue(*c, storedValue(c->kind, sourceText(*c)));
    row_.update();
  } catch (...) {
    row_.cancelUpdate();
    throw;
  }
}

// The calculations run with the sections they ask for held back; only the
// amounts they changed are written after, so that a slip whose amounts stay
// as shown (a new slip without default fees) costs no write of the row.
void SlipWorkRecord::recalculate() {
  const std::array<QString, kSlipFieldCount> before = amounts_.texts();
  {
    gathering_ = true;
    const auto stopGathering = qScopeGuard([this] {
      gathering_ = false;
      gathered_.clear();
    });
    amounts_.recalcBeforeWrite();
  }
  std::vector<const SlipColumn*> changed;
  for (const SlipColumn* c : slipColumnsOf(kind()).all())
    if (c->place.amount && amounts_.text(*c->place.amount) != before[size_t(*c->place.amount)])
      changed.push_back(c);
  writeEach(changed);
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
    gathering_ = true;
    gathered_.clear();
    amounts_.recalcBeforeWrite();
    for (const Section s : family_.writeOrder) writeSection(s);
    writeGathered();
    tx->commit();
    return true;
  } catch (const std::exception& e) {
    try {
      // What the calculations had asked for before the failure is written still.
      if (gathering_) writeGathered();
    } catch (const std::exception&) {
      // The box below reports the first cause.
    }
    gathering_ = false;
    gathered_.clear();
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
