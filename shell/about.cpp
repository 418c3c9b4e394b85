#include "shell/about.h"

#include "common/frame_registry.h"
#include "platform/db.h"

namespace shell {

AboutTexts readAboutTexts(const QString& applicationTitle) {
  using common::regGet;
  AboutTexts t;
  t.caption = applicationTitle + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報");
  t.version = QStringLiteral("Ver ") + regGet(QStringLiteral("Ver"));
  t.installPath = QStringLiteral("インストールパス　　") + regGet(QStringLiteral("AppPath"));
  t.engineVersion = platform::Database::engineVersion();
  t.release = QStringLiteral("Rel ") + regGet(QStringLiteral("Rel"));
  t.fullRelease = QStringLiteral("FullRel ") + regGet(QStringLiteral("RelEnd"));
  return t;
}

}  // namespace shell
