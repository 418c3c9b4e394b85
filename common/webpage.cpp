/*
 * Hands an address to the desktop to open. On failure it says whether the address was blank or
 * could not be opened, and returns false.
 */
#include "common/webpage.h"

#include "platform/msgbox.h"
#include "platform/shell.h"

namespace common {

bool openWebPage(const QString& address) {
  if (platform::openWebAddress(address)) return true;
  if (address.trimmed().isEmpty())
    platform::msgBox(QStringLiteral("このページのアドレスが設定されていません。"), platform::mb::Exclamation);
  else
    platform::msgBox(QStringLiteral("ページを開けませんでした。\nWeb ブラウザーが使えるか確認してください。\n") +
                         address.trimmed(),
                     platform::mb::Exclamation);
  return false;
}

}  // namespace common
