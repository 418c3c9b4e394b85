#pragma once
// A report layout: its page set-up and its bands, each band a list of items
// in twips from the band's top left corner.
#include <QColor>
#include <QString>

#include <array>
#include <vector>

#include "platform/report/item.h"
#include "platform/report/pagesetup.h"

namespace platform::report {

enum class BandKind { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter };
constexpr int kBandCount = 5;

struct Band {
  double height = 0;
  bool visible = true;
  bool opaque = false;  // paints its back colour behind its items
  QColor backColour = Qt::white;
  std::vector<ReportItem> items;

  // Adds an item and returns it for further settings.
  ReportItem& add(ReportItem item);
  ReportItem* find(const QString& name);
  const ReportItem* find(const QString& name) const;
};

struct ReportLayout {
  PageSetup pageSetup;
  double printWidth = 0;  // twips; 0: the width between the margins
  std::array<Band, kBandCount> bands;

  Band& band(BandKind kind) { return bands[static_cast<int>(kind)]; }
  const Band& band(BandKind kind) const { return bands[static_cast<int>(kind)]; }
  Band& reportHeader() { return band(BandKind::ReportHeader); }
  Band& pageHeader() { return band(BandKind::PageHeader); }
  Band& detail() { return band(BandKind::Detail); }
  Band& pageFooter() { return band(BandKind::PageFooter); }
  Band& reportFooter() { return band(BandKind::ReportFooter); }
};

}  // namespace platform::report
