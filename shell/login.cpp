#include "shell/login.h"

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/password.h"
#include "platform/dberror.h"
#include "platform/msgbox.h"

namespace shell {
namespace {

constexpr common::IniKey kPasswordKey = common::IniKey::System_Password;

// Freed space in the database file is overwritten, so the old value of a
// rewritten row does not linger in the file.
void eraseFreedSpace() {
  try {
    common::MainDb().scalar(QStringLiteral("PRAGMA secure_delete = ON"));
  } catch (const platform::DbError&) {
    // The rewrite still happens; only the freed space stays as it is.
  }
}

// Passwords of older data in the history go as the current one does: kept
// as hashes from the first start on. A history that cannot be read or
// written now is tried again at the next start.
void hashOlderHistory() {
  try {
    eraseFreedSpace();
    common::hashOlderPasswordHistory(common::MainDb());
  } catch (const std::exception&) {
    // The login goes on; nothing of the history was changed.
  }
}

}  // namespace

void LoginCheck::load() {
  Sys_Pass = common::DBGetF(kPasswordKey);
  hashOlderHistory();
  if (!common::needsRehash(Sys_Pass)) return;
  const QString hashed = common::hashPassword(Sys_Pass);
  if (hashed.isEmpty()) return;
  eraseFreedSpace();
  if (common::DBWritF(kPasswordKey, hashed)) Sys_Pass = hashed;
}

bool LoginCheck::accepts(const QString& typed) const { return common::verifyPassword(Sys_Pass, typed); }

QString LoginCheck::userName() { return common::regGet(common::RegKey::UserName); }

void wrongPasswordBox() {
  platform::msgBox(QStringLiteral("ﾊﾟｽﾜｰﾄﾞが正しくありません。もう一度入力してください !"),
                   platform::mb::OkOnly, QStringLiteral("ﾛｸﾞｵﾝ"));
}

}  // namespace shell
