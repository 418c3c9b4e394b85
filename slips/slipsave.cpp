// 保存_Click: the work copy of a slip into its saved tables, with the number
// counter, in one transaction.
#include <algorithm>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/counter.h"
#include "common/amountbox.h"
#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "platform/msgbox.h"
#include "common/procerror.h"
#include "slips/slipcounter.h"
#include "slips/slippicturefiles.h"
#include "slips/sliperrors.h"
#include "slips/sliplifecycle.h"
#include "slips/slipscreen.h"

namespace slips {
namespace {

using platform::quoteName;

platform::Database& db() { return common::MainDb(); }

QString S(const char* text) { return QString::fromUtf8(text); }

void insertAll(const QString& from, const QString& to) {
  db().execute("INSERT INTO " + quoteName(to) + " SELECT * FROM " + quoteName(from));
}

}  // namespace

void SlipLifecycle::storeWorkCopy(const QString& number) {
  const SlipFamily& f = family();
  insertAll(f.work.slip, f.saved.slip);
  db().execute("UPDATE " + quoteName(f.work.op1) + " SET den_no = ?", {number});
  insertAll(f.work.op1, f.saved.op1);
  db().execute("UPDATE " + quoteName(f.work.op2) + " SET den_no = ?", {number});
  insertAll(f.work.op2, f.saved.op2);
}

// The first number after `taken` that a new slip can be stored under.
QString SlipLifecycle::firstFreeNumber(const QString& taken) {
  return slipNumberText(common::firstFreeNumber(common::N_chk(taken) + common::Number(1), [this](const common::Number& n) {
    return numberTaken(slipNumberText(n));
  }));
}

// The number on the screen cannot be stored: the slip moves on to the first
// free number (its own tax row with it) and the counter at least as far, so
// the next save lands at once; nothing is stored.
SaveResult SlipLifecycle::renumberCollision(const QString& number) {
  const SlipFamily& f = family();
  platform::msgBox(S("この伝票番号はすでに使用されています。伝票番号を修正します。"));
  try {
    platform::Transaction tx(db());
    const QString next = firstFreeNumber(number);
    const common::Number counter = common::advanceCounter(db(), f.counterKey) + common::Number(1);
    if (common::N_chk(next) > counter) writeCounter(db(), f.counterKey, common::N_chk(next));
    platform::Recordset& rs = record_.row();
    rs.edit();
    rs.setValue("den_no", next);
    // The new-car record keeps its number in sden_no; it never has a system_no.
    rs.setValue(f.newSlipSetsSdenNo ? "sden_no" : "system_no", next);
    moveOwnTaxRow(number, next);
    rs.update();
    tx.commit();
    record_.setField("den_no", next);
    record_.setField("l70", rs.text("l70"));
    if (pictureSteps_.follow) pictureSteps_.follow(next);
    return SaveResult::NumberTaken;
  } catch (const std::exception& e) {
    record_.row().cancelUpdate();
    record_.reopen();
    showSaveError(e);
    return SaveResult::Failed;
  }
}

// A new slip keeps a tax row of its own: one it brings under another key
// (a copy of a saved slip, for one) is copied under the number it is stored as.
void SlipLifecycle::adoptTaxRow(const QString& number) {
  const QString key = record_.row().text("l70");
  const QString own = copyTaxRow(key, number);
  if (own == key) return;
  db().execute("UPDATE " + quoteName(family().work.slip) + " SET l70 = ?", {own});
}

// No screen changes a slip's closed mark (idelfr): the sale of its car sets
// it from another program while the slip may be open here. A loaded slip's
// save keeps the one stored now, not the one it was loaded with.
void SlipLifecycle::keepClosedMark(const QString& number) {
  const SlipFamily& f = family();
  db().execute("UPDATE " + quoteName(f.work.slip) + " SET idelfr = COALESCE((SELECT idelfr FROM " +
                   quoteName(f.saved.slip) + " WHERE den_no = ? LIMIT 1), idelfr)",
               {number});
}

// The work copy stored under `number`, in one transaction. A new slip's
// number is looked up inside it, under the write lock: another program may
// have stored a slip under it since this screen showed it (or while the
// kind's question was open), and two programs saving at once must not both
// take it. False when it is taken, with nothing written.
bool SlipLifecycle::storeSlip(const QString& number, const SlipSaveWrite& kindWrite) {
  const SlipFamily& f = family();
  platform::Transaction tx(db());
  if (mode_ == SlipMode::New) {
    if (numberTaken(number)) return false;
    common::advanceCounter(db(), f.counterKey);
    adoptTaxRow(number);
  } else {
    keepClosedMark(number);
    deleteSaved(number, nullptr);
  }
  storeWorkCopy(number);
  if (kindWrite) kindWrite(db());
  if (pictureSteps_.copy) pictureSteps_.copy();
  tx.commit();
  return true;
}

SaveResult SlipLifecycle::save() {
  StateNotice notice(*this);
  if (!saveEnabled_) return SaveResult::Locked;
  if (!record_.Writ_p()) return SaveResult::WriteFailed;
  if (record_.row().text("t3_9").isEmpty()) {
    platform::msgBox(S("車名を入力してください。"));
    return SaveResult::NoVehicleName;
  }
  if (!amountBeyondRange().isEmpty()) {
    platform::msgBox(QString::fromUtf16(common::kAmountRangeMessage));
    return SaveResult::AmountBeyondRange;
  }

  const QString number = record_.slipNumber();
  // A picture an earlier renumber could not take along is tried again, so
  // the slip never names a file under another slip's number.
  if (mode_ == SlipMode::New && pictureSteps_.follow) pictureSteps_.follow(number);
  try {
    // The kind's own step asks what it must before anything is written; a
    // number already taken is said before its question.
    if (mode_ == SlipMode::New && afterSave_ && numberTaken(number)) return renumberCollision(number);
    const SlipSaveWrite kindWrite = afterSave_ ? afterSave_(record_) : SlipSaveWrite();
    if (!storeSlip(number, kindWrite)) return renumberCollision(number);
  } catch (const std::exception& e) {
    showSaveError(e);
    return SaveResult::Failed;
  } catch (const SlipPictureError& e) {
    common::showSaveError(e.number, e.description);
    if (pictureSteps_.failed) pictureSteps_.failed();
    return SaveResult::Failed;
  }
  savePicture();
  New_p();
  return SaveResult::Saved;
}

namespace {

std::vector<const SlipColumn*> typedAmountsOf(SlipKind kind) {
  std::vector<const SlipColumn*> typed;
  for (const SlipColumn* c : slipColumnsOf(kind).all()) {
    const std::optional<SlipField> field = c->place.amount;
    if (field ? !c->control.startsWith(QLatin1String("Label")) && !isResultBox(*field) : heldToAmountRange(c->control))
      typed.push_back(c);
  }
  return typed;
}

// The amounts the clerk types: the amount engine's boxes but the labels and
// the result boxes (isResultBox), which show what follows from them, and the
// amount boxes outside the engine that the range holds. Found once for each
// kind of slip: every new slip, load and save reads them.
const std::vector<const SlipColumn*>& typedAmounts(SlipKind kind) {
  static const std::vector<const SlipColumn*> estimate = typedAmountsOf(SlipKind::Estimate),
                                              sale = typedAmountsOf(SlipKind::Sale),
                                              newCar = typedAmountsOf(SlipKind::NewCar);
  switch (kind) {
    case SlipKind::Sale: return sale;
    case SlipKind::NewCar: return newCar;
    default: return estimate;
  }
}

}  // namespace

// Held by position: every key holds them again, and a key that checks them
// looks each one up.
void SlipLifecycle::holdAmounts() {
  const std::vector<const SlipColumn*>& amounts = typedAmounts(family().kind);
  QStringList held;
  held.reserve(qsizetype(amounts.size()));
  for (const SlipColumn* c : amounts) held << record_.field(*c);
  heldAmounts_ = std::move(held);
}

QString SlipLifecycle::amountBeyondRange() const {
  const std::vector<const SlipColumn*>& amounts = typedAmounts(family().kind);
  for (size_t i = 0; i < amounts.size(); ++i)
    if (common::beyondRangeUnlessHeld(record_.field(*amounts[i]), heldAmounts_.value(qsizetype(i))))
      return amounts[i]->control;
  return QString();
}

// The slip's picture goes with it: the screen's picture step (staged copy
// into the picture folder, the picked file deleted only after a verified
// copy) runs once the slip is stored.
void SlipLifecycle::savePicture() {
  if (pictureSteps_.save) pictureSteps_.save();
}

}  // namespace slips
