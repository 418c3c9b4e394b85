/*
 * Maps the Windows Japanese font names a layout uses to the IPA fonts and builds a QFont sized for
 * a painter that works in twips.
 */
#include "platform/report/fonts.h"

#include <cmath>

#include "platform/report/units.h"

namespace platform::report {

QString fontFamilyFor(const QString& layoutFamily) {
  static const struct {
    const char16_t* windows;
    const char* ipa;
  } kFonts[] = {
      {u"ＭＳ Ｐゴシック", "IPAPGothic"},
      {u"ＭＳ Ｐ明朝", "IPAPMincho"},
      {u"ＭＳ ゴシック", "IPAGothic"},
      {u"ＭＳ 明朝", "IPAMincho"},
  };
  // Each table name is compared as UTF-16 with the exact text, so a name that differs in any
  // character falls through and is kept.
  for (const auto& f : kFonts)
    if (layoutFamily == QString::fromUtf16(f.windows)) return QString::fromLatin1(f.ipa);
  return layoutFamily;
}

QFont fontInTwips(const ReportFont& font) {
  QFont qfont(fontFamilyFor(font.family));
  // Per fonts.h a 9-point font gets pixel size 180, and the floor of 1 keeps a zero or tiny size
  // valid.
  qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSize * kTwipsPerPoint))));
  qfont.setBold(font.bold);
  qfont.setItalic(font.italic);
  qfont.setUnderline(font.underline);
  qfont.setHintingPreference(QFont::PreferNoHinting);
  qfont.setKerning(false);
  return qfont;
}

}  // namespace platform::report
