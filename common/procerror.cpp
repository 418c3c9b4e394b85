#include "common/procerror.h"

#include <stdexcept>

#include "platform/dberror.h"
#include "platform/msgbox.h"

namespace common {

void showProcedureError(const QString& procedure, int number, const QString& description, int icon) {
  platform::msgBox(QString::number(number) + "\r" + description, platform::mb::OkOnly | icon,
                   procedure + QStringLiteral(" ﾌﾟﾛｼｰｼﾞｬｰ"));
}

int errorNumber(const std::exception& e) {
  if (const auto* db = dynamic_cast<const platform::DbError*>(&e)) return db->number();
  if (dynamic_cast<const std::overflow_error*>(&e)) return 6;
  return 5;
}

QString errorDescription(const std::exception& e) {
  if (const auto* db = dynamic_cast<const platform::DbError*>(&e)) return db->description();
  if (dynamic_cast<const std::overflow_error*>(&e)) return QStringLiteral("オーバーフローしました。");
  return QString::fromLocal8Bit(e.what());
}

void showProcedureError(const QString& procedure, const std::exception& e, int icon) {
  showProcedureError(procedure, errorNumber(e), errorDescription(e), icon);
}

QString saveErrorMessage(int number) {
  switch (number) {
    case 3058: return QStringLiteral(" 書き込み不良 ");
    case 3022: return QStringLiteral("登録済みデータです");
    case 3163: return QStringLiteral("文字数が越えています");
    case 3315: return QStringLiteral("データを入力してください");
    case 3421: return QStringLiteral("入力データが範囲外です");
    case 3426: return QStringLiteral("入力データが範囲外です 3426");
    case 3314: return QStringLiteral("NULL値は入力範囲外です 3314");
    default: return QString();
  }
}

}  // namespace common
