#pragma once
// Paints laid-out pages onto any paint device (PDF, printer, preview).
#include <QPainter>

#include "platform/report/item.h"
#include "platform/report/pagemodel.h"

namespace platform::report {

// Paints one page with its top left corner at the painter's origin;
// `deviceUnitsPerTwip` scales twips to the device (1 for a 1440 dpi device).
void paintPage(QPainter& painter, const Page& page, double deviceUnitsPerTwip);

// How a label or field prints in its box once the painter fitted it: a text
// too wide is narrowed, then set smaller, and one of several lines too tall
// is set smaller; what still runs past the box is cut there.
struct TextFit {
  double across = 1.0;  // its width, times its width at its size
  double down = 1.0;    // its height, likewise
  double points = 0;    // the size its characters are set in
  bool wholeWidth = true;   // false: cut at the box's side
  bool wholeHeight = true;  // false: lines (or a line's bottom) cut at the box's foot
};
TextFit textFitOf(const ReportItem& item);

}  // namespace platform::report
