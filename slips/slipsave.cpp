// 保存_Click: the work copy of a slip into its saved tables, with the number
// counter, in one transaction.
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "platform/msgbox.h"
#include "slips/slipcounter.h"
#include "slips/sliperrors.h"
#include "slips/sliplifecycle.h"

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

// The number on the screen is already stored: the counter and the slip move
// on by one; nothing is stored.
SaveResult SlipLifecycle::renumberCollision() {
  const SlipFamily& f = family();
  platform::msgBox(S("この伝票番号はすでに使用されています。伝票番号を修正します。"));
  try {
    platform::Transaction tx(db());
    writeCounter(db(), f.counterKey, readCounter(db(), f.counterKey) + 1);
    const QString next = slipNumberText(common::N_chk(record_.slipNumber()) + 1);
    platform::Recordset& rs = record_.row();
    rs.edit();
    rs.setValue("den_no", next);
    rs.setValue("system_no", next);
    if (f.newSlipSetsSdenNo) rs.setValue("sden_no", next);
    rs.update();
    tx.commit();
    record_.setField("den_no", next);
    return SaveResult::NumberTaken;
  } catch (const std::exception& e) {
    record_.row().cancelUpdate();
    record_.reopen();
    showSaveError(e);
    return SaveResult::Failed;
  }
}

SaveResult SlipLifecycle::save() {
  StateNotice notice(*this);
  if (!saveEnabled_) return SaveResult::Locked;
  if (!record_.Writ_p()) return SaveResult::WriteFailed;
  if (record_.row().text("t3_9").isEmpty()) {
    platform::msgBox(S("車名を入力してください。"));
    return SaveResult::NoVehicleName;
  }

  const SlipFamily& f = family();
  const QString number = record_.slipNumber();
  try {
    platform::Transaction tx(db());
    if (mode_ == SlipMode::New) {
      if (Den_Find_p(number)) {
        tx.rollback();
        return renumberCollision();
      }
      writeCounter(db(), f.counterKey, readCounter(db(), f.counterKey) + 1);
    } else {
      deleteSaved(number, nullptr);
    }
    storeWorkCopy(number);
    tx.commit();
  } catch (const std::exception& e) {
    showSaveError(e);
    return SaveResult::Failed;
  }
  savePicture();
  New_p();
  return SaveResult::Saved;
}

// The slip's picture goes with it: the screen's picture step (staged copy
// into the picture folder, the picked file deleted only after a verified
// copy) runs once the slip is stored.
void SlipLifecycle::savePicture() {
  if (pictureSteps_.save) pictureSteps_.save();
}

}  // namespace slips
