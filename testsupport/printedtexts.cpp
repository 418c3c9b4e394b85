/*
 * Walks every visible item of every page and asks the report painter how its text fits the box.
 * Items cut at a side or foot, or shrunk below their least size, are kept with a page number
 * counted from 1. describe turns the kept items into a test message, and expectWholeAndReadable
 * joins both, with an optional PDF.
 */
#include "testsupport/printedtexts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/report/output.h"

namespace testsupport {

std::vector<UnfitText> unfitTexts(const platform::report::PageModel& model, const QStringList& wholeOnly) {
  std::vector<UnfitText> out;
  for (size_t page = 0; page < model.pages.size(); ++page) {
    for (const auto& item : model.pages[page].items) {
      if (!item.visible) continue;
      const platform::report::TextFit fit = platform::report::textFitOf(item);
      // The least size is 0 for whole-only items, else the item's own size capped at 5.5 points: a
      // 9 pt field may shrink to 5.5, a 4 pt one only to 4.
      const double least = wholeOnly.contains(item.name) ? 0 : std::min(kLeastReadablePoints, item.font.pointSize);
      // The 0.01 margin lets a size computed as 5.499 pass.
      if (fit.wholeWidth && fit.wholeHeight && fit.points >= least - 0.01) continue;
      out.push_back({int(page) + 1, item.name, item.text, item.rect.width(), fit});
    }
  }
  return out;
}

std::string describe(const std::vector<UnfitText>& texts) {
  std::string out;
  for (const UnfitText& t : texts) {
    out += "page " + std::to_string(t.page) + " " + t.name.toStdString() + " \"" + t.text.toStdString() +
           "\" box " + std::to_string(int(t.boxWidth)) + " twips, set at " + std::to_string(t.fit.points) +
           " pt, across " + std::to_string(t.fit.across) + (t.fit.wholeWidth ? "" : ", cut at its side") +
           (t.fit.wholeHeight ? "" : ", cut at its foot") + "\n";
  }
  return out;
}

QString widestText(int characters) { return QString(characters, QChar(0x9F8D)); }

void expectWholeAndReadable(const platform::report::PageModel& model, const QString& name,
                            const QStringList& wholeOnly) {
  const auto unfit = unfitTexts(model, wholeOnly);
  EXPECT_TRUE(unfit.empty()) << describe(unfit);
  if (const QString keep = qEnvironmentVariable("DOLKA_SHEET_OUT"); !keep.isEmpty())
    platform::report::writePdf(model, keep + "/" + name + ".pdf");
}

}  // namespace testsupport
