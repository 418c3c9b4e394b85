#include "platform/report/pagemodel.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform::report {

void keepPageMemory() {
#ifdef __GLIBC__
  static const bool kept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 64 << 20);  // what a trim keeps
    return true;
  }();
  (void)kept;
#endif
}

const ReportItem* Page::find(const QString& name) const {
  for (const auto& item : items)
    if (item.name == name) return &item;
  return nullptr;
}

std::vector<const ReportItem*> Page::findAll(const QString& name) const {
  std::vector<const ReportItem*> found;
  for (const auto& item : items)
    if (item.name == name) found.push_back(&item);
  return found;
}

QStringList Page::texts() const {
  QStringList out;
  for (const auto& item : items)
    if (item.isText()) out << item.text;
  return out;
}

}  // namespace platform::report
