#pragma once
// Page set-up of a report: printer, paper, margins, orientation, colour,
// copies and preview zoom, and reading it from a print-layout group of the
// settings table (keys group + "_Top", "_Left", "_Righ", "_Bottom", "_Zoom",
// "_Color", "_Copies", "_Orientation").
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::report {

namespace paper {
constexpr int Letter = 1, Legal = 5, A3 = 8, A4 = 9, A5 = 11, B4 = 12, B5 = 13;
}
namespace orientation {
constexpr int Portrait = 1, Landscape = 2;
}
namespace colourmode {
constexpr int Monochrome = 1, Colour = 2;
}

// The largest preview zoom in percent; a larger one is held to it (each page
// is drawn into an image of that scale).
constexpr int kMaxZoom = 400;

struct PageSetup {
  QString printerName;  // empty: the desktop's default printer
  int paperCode = paper::A4;
  double topTwips = 0, leftTwips = 0, rightTwips = 0, bottomTwips = 0;
  int zoom = -1;  // preview zoom in percent, at most kMaxZoom; less than 1 fits the page width
  int colourMode = colourmode::Colour;
  int copies = 1;
  int orientation = orientation::Portrait;

  bool landscape() const { return orientation == orientation::Landscape; }
  // The sheet's size in twips, turned for landscape.
  QSizeF pageSizeTwips() const;
};

// The paper of a printer paper number; an invalid QPageSize for numbers
// the system does not know.
QPageSize pageSizeForPaperCode(int code);

// Reads one settings value by key ("" when the key is absent).
using SettingsReader = std::function<QString(const QString& key)>;

// What to do with a value that is empty or does not read as a number.
enum class BadValue {
  UseFallback,  // take the fallback's value and list the key as bad
  CountZero,    // count it 0, as the amount routine does; not listed
};

struct PageSetupRequest {
  QString group = {};       // e.g. "Zaiko"
  QString printerKey = {};  // "System_Print", "Kensa_Print"; empty: default printer
  QString paperKey = {};    // key of the paper number; empty: always A4
  std::optional<int> fixedOrientation = {};  // set without reading _Orientation
  BadValue onBadValue = BadValue::UseFallback;
};

struct PageSetupReading {
  PageSetup setup;
  QStringList badKeys;  // keys whose value was replaced by the fallback
};

// Reads the page set-up of `request.group`. `fallback` holds setup's values
// of the group; it stands in for every value that is missing, not a number,
// or out of range (BadValue::UseFallback). A margin as long as the sheet
// either way, or two that leave no room between them across the sheet, are
// replaced by the fallback's and listed whatever the request's rule. A printer key holding
// "?" means the default printer.
PageSetupReading readPageSetup(const SettingsReader& read, const PageSetupRequest& request,
                               const PageSetup& fallback);

// Shows the one warning for a reading with bad keys; nothing when none.
void warnAboutBadPageSetup(const PageSetupReading& reading);

}  // namespace platform::report
