#pragma once
// The version box's texts: version and release from the registry, the
// install path and the database engine's version.
#include <QString>

namespace shell {

inline const QString kAboutKey = QStringLiteral("about");
// The application title of the version box (its caption starts with it).
inline const QString kAboutApplicationTitle = QStringLiteral("ドルカリオ");

struct AboutTexts {
  QString caption;        // the window's caption
  QString version;        // Label2: "Ver " and registry Ver
  QString release;        // Label3: "Rel " and registry Rel
  QString fullRelease;    // Label9: "FullRel " and registry RelEnd
  QString installPath;    // Text1: "インストールパス　　" and registry AppPath
  QString engineVersion;  // Label7
};

// Read now; a missing value is an empty text after its prefix.
AboutTexts readAboutTexts(const QString& applicationTitle = kAboutApplicationTitle);

}  // namespace shell
