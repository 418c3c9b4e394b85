#include "common/procerror.h"

#include "platform/msgbox.h"

namespace common {

void showProcedureError(const QString& procedure, int number, const QString& description) {
  platform::msgBox(QString::number(number) + "\r" + description, platform::mb::OkOnly,
                   procedure + QStringLiteral(" ﾌﾟﾛｼｰｼﾞｬｰ"));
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

void showSaveError(int number, const QString& description) {
  const QString message = saveErrorMessage(number);
  if (message.isEmpty())
    showProcedureError(QStringLiteral("保存_Click"), number, description);
  else
    platform::msgBox(message);
}

}  // namespace common
