#pragma once
// The modal preview of a laid-out report: one page at a time at the set-up's
// zoom (percent; -1 or less than 1 fits the page to the window's width),
// with paging and a print button that opens the print dialog.
#include <QDialog>

#include <functional>

#include "platform/report/output.h"
#include "platform/report/pagemodel.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace platform::report {

class PreviewWindow : public QDialog {
  Q_OBJECT
 public:
  explicit PreviewWindow(PageModel model, QWidget* parent = nullptr);

  int currentPage() const { return current_; }  // 0 for the first
  void showPage(int index);
  // The page as shown, at the current zoom.
  QImage pageImage() const;
  QString pageCaption() const;  // "n / N"
  // What the print button does: the print dialog, then the printer
  // (printReport); tests put a printer of their own here.
  using Printer = std::function<PrintOutcome(const PageModel&, QWidget* parent)>;
  void setPrinter(Printer printer) { printer_ = std::move(printer); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void printPages();
  void refresh();
  double pixelsPerTwip() const;

  PageModel model_;
  Printer printer_;
  int current_ = 0;
  QScrollArea* scroll_ = nullptr;
  QLabel* page_ = nullptr;
  QLabel* caption_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
};

// Shows the pages in a modal preview; returns when the window closes.
void showPreview(const PageModel& model, QWidget* parent = nullptr);

// A page painted into an image at the given scale, on white paper.
QImage renderPageImage(const PageModel& model, int index, double pixelsPerTwip);

}  // namespace platform::report
