#pragma once
// The layouts name the Windows Japanese fonts; they print in the IPA fonts.
#include <QFont>
#include <QString>

#include "platform/report/item.h"

namespace platform::report {

// "ＭＳ Ｐゴシック" → "IPAPGothic", "ＭＳ Ｐ明朝" → "IPAPMincho",
// "ＭＳ ゴシック" → "IPAGothic", "ＭＳ 明朝" → "IPAMincho"; any other name
// is kept.
QString fontFamilyFor(const QString& layoutFamily);

// The font sized in twips (pixel size = points × 20), for a painter whose
// units are twips.
QFont fontInTwips(const ReportFont& font);

}  // namespace platform::report
