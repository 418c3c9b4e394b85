#include "lists/registerentry.h"

#include "common/bytelimit.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/procerror.h"
#include "common/values.h"
#include "lists/vehiclepicture.h"
#include "platform/msgbox.h"

namespace lists {
namespace {

QString intakeText(Intake kind) {
  switch (kind) {
    case Intake::Bought: return QStringLiteral("買受");
    case Intake::Consigned: return QStringLiteral("委託");
    case Intake::Open: break;
  }
  return QStringLiteral("未処理");
}

QString disposalText(Disposal kind) {
  switch (kind) {
    case Disposal::Sold: return QStringLiteral("売却");
    case Disposal::Returned: return QStringLiteral("返却");
    case Disposal::Scrapped: return QStringLiteral("廃棄");
    case Disposal::Open: break;
  }
  return {};
}

// The kind in force: the window's own when it is one of the two, else the
// purchase's, else none.
Intake intakeOf(const QString& own, const QString& purchase) {
  for (const QString& text : {own, purchase}) {
    if (text == intakeText(Intake::Consigned)) return Intake::Consigned;
    if (text == intakeText(Intake::Bought)) return Intake::Bought;
  }
  return Intake::Open;
}

Disposal disposalOf(const QString& text) {
  for (Disposal kind : {Disposal::Sold, Disposal::Returned, Disposal::Scrapped})
    if (text == disposalText(kind)) return kind;
  return Disposal::Open;
}

}  // namespace

bool RegisterEntry::open(const QString& number) {
  try {
    platform::Recordset row = common::MainDb().snapshot("SELECT * FROM kobutu WHERE den_no = ?", {number});
    if (row.eof()) {
      platform::msgBox(number + QStringLiteral(" 該当データが有りません。"));
      return false;
    }
    number_ = number;
    DTPicker1 = row.text("kdate");
    Text2 = common::formatNumber(common::N_chk(row.value("t2")), common::fmt::YenZero);
    Text3 = row.text("t1_1");
    Text5 = row.text("t4_11");
    for (int i = 1; i <= 6; ++i) Text4[size_t(i)] = row.text(QStringLiteral("t4_%1").arg(i));
    Text6 = row.text("t6");
    Text7 = row.text("t7");
    intake = intakeOf(row.text("t4_7"), row.text("op1"));
    disposal = disposalOf(row.text("t4_10"));
    Label8 = row.text("pic_print");
    return true;
  } catch (const platform::DbError& e) {
    common::showProcedureError(QStringLiteral("Form_Load"), e);
    return false;
  }
}

bool RegisterEntry::leaveText4(int i) {
  return common::enforceByteLimit(Text4[size_t(i)],
                                  {.bytes = kText4Bytes, .cut = common::CutRule::LongestThatFits});
}

bool RegisterEntry::write(const QString& sql, const QVariantList& params, const QString& routine) {
  try {
    platform::Transaction tx(common::MainDb());
    common::MainDb().execute(sql, params);
    tx.commit();
    return true;
  } catch (const platform::DbError& e) {
    common::showProcedureError(routine, e);
    return false;
  }
}

bool RegisterEntry::save() {
  return write(
      "UPDATE kobutu SET t4_1 = ?, t4_2 = ?, t4_3 = ?, t4_4 = ?, t4_5 = ?, t4_6 = ?, t4_11 = ?, t4_7 = ?, "
      "t6 = ?, t7 = ?, t4_10 = ?, a_del = 0 WHERE den_no = ?",
      {Text4[1], Text4[2], Text4[3], Text4[4], Text4[5], Text4[6], Text5, intakeText(intake), Text6, Text7,
       disposalText(disposal), number_},
      QStringLiteral("WriB_Click"));
}

bool RegisterEntry::remove() {
  const int answer = platform::msgBox(QStringLiteral("選択データを削除しますか？"),
                                      platform::mb::YesNo | platform::mb::Question, QStringLiteral("削除確認"));
  if (answer != platform::mb::Yes) return false;
  return write("UPDATE kobutu SET a_del = 1 WHERE den_no = ?", {number_}, QStringLiteral("BDel_Click"));
}

QImage RegisterEntry::Pic_Mend_p() const { return vehiclePicture(Label8); }

}  // namespace lists
