#include "slips/slipscreenstart.h"

#include <stdexcept>

#include "common/dbconn.h"
#include "common/format.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/values.h"
#include "platform/dberror.h"
#include "platform/msgbox.h"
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

SlipStartState readSlipStart(const SlipScreenKind& kind) {
  SlipStartState s;
  s.vehicleTypes = Taipu_Getp();
  s.customerCodeVisible = common::regGet(QStringLiteral("Seibi")) != QLatin1String("False");
  s.feeNames = names(QStringLiteral("SELECT * FROM syohi"));
  s.developerLabels = common::regGet(QStringLiteral("Deve")) == QLatin1String("True");
  if (kind.marksSystemNo1) common::DBWritF(QStringLiteral("System_System_no1"), QStringLiteral("-99"));
  s.pictureOn = common::DBGetF(QStringLiteral("System_Picture")) == QLatin1String("True");
  s.discountCaption = common::DBGetF(QStringLiteral("System_Nebiki_Na"));
  s.stagedPicturesDeleted = clearStagedPictures(common::regGet(QStringLiteral("BackupTmpPath")));
  if (kind.weightTaxLedger) s.weightTaxAmounts = weightTaxAmounts();
  return s;
}

void emptyWorkTables(const SlipScreenKind& kind) {
  try {
    platform::Database& db = common::MainDb();
    platform::Transaction tx(db);
    for (const QString& table : {kind.workTable, kind.workLines1, kind.workLines2})
      db.execute(QStringLiteral("DELETE FROM ") + table);
    tx.commit();
  } catch (const platform::DbError& e) {
    platform::msgBox(QString::number(e.number()) + "\r" + e.description(), platform::mb::OkOnly,
                     QStringLiteral("Endb_Click ﾌﾟﾛｼｰｼﾞｬｰ"));
  } catch (const std::exception& e) {
    platform::msgBox(QString::fromUtf8(e.what()), platform::mb::OkOnly, QStringLiteral("Endb_Click ﾌﾟﾛｼｰｼﾞｬｰ"));
  }
  common::DBWritF(QStringLiteral("System_System_no"), QStringLiteral("-99"));
}

}  // namespace slips
