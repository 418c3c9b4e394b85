#include "platform/report/preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/msgbox.h"
#include "platform/report/output.h"
#include "platform/report/painter.h"
#include "platform/report/units.h"
#include "platform/modal.h"
#include "platform/screenplace.h"

namespace platform::report {
namespace {

// Screen pixels per twip at 100 %.
constexpr double kScreenPixelsPerTwip = 1.0 / 15.0;

}  // namespace

QImage renderPageImage(const PageModel& model, int index, double pixelsPerTwip) {
  const QSizeF twips = model.pageSizeTwips();
  QImage image((twips * pixelsPerTwip).toSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  if (index < 0 || index >= model.pageCount()) return image;
  QPainter painter(&image);
  paintPage(painter, model.pages[index], pixelsPerTwip);
  return image;
}

PreviewWindow::PreviewWindow(PageModel model, QWidget* parent)
    : QDialog(parent),
      model_(std::move(model)),
      printer_([](const PageModel& m, QWidget* w) { return printReport(m, true, w); }) {
  setModal(true);
  setWindowTitle(QStringLiteral("印刷プレビュー"));
  auto* print = new QPushButton(QStringLiteral("印刷"), this);
  previous_ = new QPushButton(QStringLiteral("前ページ"), this);
  next_ = new QPushButton(QStringLiteral("次ページ"), this);
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  caption_ = new QLabel(this);
  connect(print, &QPushButton::clicked, this, &PreviewWindow::printPages);
  connect(previous_, &QPushButton::clicked, this, [this] { showPage(current_ - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { showPage(current_ + 1); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* bar = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{print, previous_, caption_, next_}) bar->addWidget(w);
  bar->addStretch();
  bar->addWidget(close);

  page_ = new QLabel;
  page_->setAlignment(Qt::AlignCenter);
  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignHCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setWidget(page_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll_);
  resize(sizeOnScreen(*this, QSize(1000, 760)));
  refresh();
}

void PreviewWindow::showPage(int index) {
  if (index < 0 || index >= model_.pageCount()) return;
  current_ = index;
  refresh();
}

QImage PreviewWindow::pageImage() const { return renderPageImage(model_, current_, pixelsPerTwip()); }

QString PreviewWindow::pageCaption() const { return caption_->text(); }

void PreviewWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (model_.setup.zoom < 1) refresh();
}

// Fitted to the width: the page area has its size only once the window shows.
void PreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (model_.setup.zoom < 1) refresh();
}

double PreviewWindow::pixelsPerTwip() const {
  if (model_.setup.zoom >= 1) return kScreenPixelsPerTwip * std::min(model_.setup.zoom, kMaxZoom) / 100.0;
  const QSizeF page = model_.pageSizeTwips();
  const double frame = 2 * scroll_->frameWidth();
  double width = scroll_->width() - frame;
  // A page taller than the window at that width brings the vertical scroll
  // bar, whose room the page leaves, or a horizontal one would follow.
  if (width / page.width() * page.height() > scroll_->height() - frame)
    width -= scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
  return std::max(0.01, width / page.width());
}

// On a scaled screen (125 %, 200 %) the page is drawn at the screen's own
// pixels, as sharp as at 100 %, unless that image would be larger than the
// largest zoom draws.
void PreviewWindow::refresh() {
  const double logical = pixelsPerTwip();
  const double largest = kScreenPixelsPerTwip * kMaxZoom / 100.0;
  const double ratio = std::clamp(largest / logical, 1.0, std::max(1.0, devicePixelRatioF()));
  QImage image = renderPageImage(model_, current_, logical * ratio);
  image.setDevicePixelRatio(ratio);
  page_->setPixmap(QPixmap::fromImage(image));
  page_->resize(image.deviceIndependentSize().toSize());
  caption_->setText(QStringLiteral("%1 / %2").arg(current_ + 1).arg(model_.pageCount()));
  previous_->setEnabled(current_ > 0);
  next_->setEnabled(current_ + 1 < model_.pageCount());
}

// Every failure of the print shows the printer error in the print's box.
void PreviewWindow::printPages() { showPrintFailure(printer_(model_, this), model_.setup.printerName); }

void showPreview(const PageModel& model, QWidget* parent) {
  const ModalOwner owner;
  PreviewWindow window(model, parent);
  window.exec();
}

}  // namespace platform::report
