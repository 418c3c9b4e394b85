#include "slips/sliperrors.h"

#include <stdexcept>

#include "platform/dberror.h"
#include "platform/msgbox.h"

namespace slips {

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

void showSaveError(const std::exception& e) {
  const QString message = saveErrorMessage(errorNumber(e));
  if (message.isEmpty())
    showProcedureError(QStringLiteral("保存_Click"), e);
  else
    platform::msgBox(message);
}

}  // namespace slips
