/*
 * Builds the version box's texts at call time, each registry value read then (Ver, AppPath, Rel
 * and RelEnd) behind its fixed prefix; the engine's version comes from the database layer instead.
 */
#include "shell/about.h"

#include "common/frame_registry.h"
#include "platform/db.h"

namespace shell {

AboutTexts readAboutTexts(const QString& applicationTitle) {
  using common::regGet;
  AboutTexts t;
  t.caption = applicationTitle + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報");
  t.version = QStringLiteral("Ver ") + regGet(common::RegKey::Ver);
  t.installPath = QStringLiteral("インストールパス　　") + regGet(common::RegKey::AppPath);
  // The one text with no prefix and no registry key behind it.
  t.engineVersion = platform::Database::engineVersion();
  t.release = QStringLiteral("Rel ") + regGet(common::RegKey::Rel);
  t.fullRelease = QStringLiteral("FullRel ") + regGet(common::RegKey::RelEnd);
  return t;
}

}  // namespace shell
