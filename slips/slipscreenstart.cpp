#include "slips/slipscreenstart.h"

#include <optional>
#include <stdexcept>

#include "common/dbconn.h"
#include "common/format.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/procerror.h"
#include "common/values.h"
#include "platform/dberror.h"
#include "platform/msgbox.h"
#include "slips/sliperrors.h"
#include "slips/slippicturefiles.h"
#include "slips/slipscratch.h"

namespace slips {
namespace {

QStringList names(const QString& sql) {
  QStringList out;
  try {
    platform::Recordset rows = common::MainDb().snapshot(sql);
    for (; !rows.eof(); rows.moveNext()) out << rows.text("na");
  } catch (const std::exception&) {
    return {};
  }
  return out;
}

QStringList weightTaxAmounts() {
  QStringList out;
  try {
    platform::Recordset rows = common::MainDb().snapshot(QStringLiteral("SELECT * FROM jyuu ORDER BY co"));
    for (; !rows.eof(); rows.moveNext())
      out << common::formatNumber(common::N_chk(rows.value("na")), common::fmt::YenZero);
  } catch (const std::exception&) {
    return {};
  }
  return out;
}

}  // namespace

SlipStartState readSlipStart(const SlipFamily& kind) {
  SlipStartState s;
  s.vehicleTypes = Taipu_Getp();
  s.customerCodeVisible = common::regGet(common::RegKey::Seibi) != QLatin1String("False");
  s.feeNames = names(QStringLiteral("SELECT * FROM syohi"));
  s.developerLabels = common::regGet(common::RegKey::Deve) == QLatin1String("True");
  if (kind.marksSystemNo1) common::DBWritF(common::IniKey::System_System_no1, QStringLiteral("-99"));
  s.pictureOn = common::DBGetF(common::IniKey::System_Picture) == QLatin1String("True");
  s.discountCaption = common::DBGetF(common::IniKey::System_Nebiki_Na);
  // Only this screen's own staging folder: another slip screen running
  // beside it still has its pictures to save.
  s.stagedPicturesDeleted = clearStagedPictures(stagingFolder(kind.picture.stagingName));
  if (kind.weightTaxLedger) s.weightTaxAmounts = weightTaxAmounts();
  return s;
}

void inOneCommit(const std::function<void()>& steps) {
  const common::ToldFailures boxes;
  // A group, not a transaction: a box a step shows (a default refused)
  // commits what was written so far, and the other programs write on while
  // the clerk reads it.
  std::optional<platform::WriteGroup> group;
  try {
    group.emplace(common::MainDb());
  } catch (const std::exception&) {
    // Without a group each step commits its own work.
  }
  steps();
  if (!group) return;
  try {
    group->commit();
  } catch (const std::exception& e) {
    if (!boxes.told(errorNumber(e))) showProcedureError(QStringLiteral("Form_Load"), e);
  }
}

void emptyWorkTables(const SlipFamily& kind) {
  try {
    platform::Database& db = common::MainDb();
    platform::Transaction tx(db);
    for (const QString& table : {kind.work.slip, kind.work.op1, kind.work.op2})
      db.execute(QStringLiteral("DELETE FROM ") + table);
    tx.commit();
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("Endb_Click"), e);
  }
  common::DBWritF(common::IniKey::System_System_no, QStringLiteral("-99"));
}

}  // namespace slips
