#pragma once
// A report laid out into pages: every visible item in twips from the top
// left corner of its sheet, with its text as it prints.
#include <QSizeF>
#include <QStringList>

#include <vector>

#include "platform/report/item.h"
#include "platform/report/pagesetup.h"

namespace platform::report {

struct Page {
  std::vector<ReportItem> items;

  // The first item of that name on the page; nullptr when none.
  const ReportItem* find(const QString& name) const;
  // Every item of that name on the page, in printing order.
  std::vector<const ReportItem*> findAll(const QString& name) const;
  // The texts of the page's text items, in printing order.
  QStringList texts() const;
};

struct PageModel {
  PageSetup setup;
  std::vector<Page> pages;

  int pageCount() const { return static_cast<int>(pages.size()); }
  QSizeF pageSizeTwips() const { return setup.pageSizeTwips(); }
};

// Laying out a report allocates its page model, and each page written to a
// PDF or a printer allocates and frees its content buffer and the
// compressor's tables. With the C library's defaults such memory goes back
// to the system when freed and is faulted in afresh for the next page or the
// next print, which costs more than filling it; from the first call on, the
// program keeps up to 64 MB of freed memory instead.
void keepPageMemory();

}  // namespace platform::report
