#pragma once
// Paints laid-out pages onto any paint device (PDF, printer, preview).
#include <QPainter>

#include "platform/report/pagemodel.h"

namespace platform::report {

// Paints one page with its top left corner at the painter's origin;
// `deviceUnitsPerTwip` scales twips to the device (1 for a 1440 dpi device).
void paintPage(QPainter& painter, const Page& page, double deviceUnitsPerTwip);

}  // namespace platform::report
