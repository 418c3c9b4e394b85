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

}  // namespace platform::report
