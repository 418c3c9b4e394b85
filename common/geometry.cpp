/*
 * Scales a form's controls and grids with the form's size, and remembers the size and top per
 * program in the settings store. snap(), run at the end of the load, records each control's design
 * rectangle and font size. It then bounds the form between its design size and kMaxRatio times
 * that size, applies a stored size that fits and centres the form. Each resize clamps the size,
 * derives both ratios and lays everything out again from the design values, so rounding never
 * accumulates.
 */
#include "common/geometry.h"

#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

#include "common/frame_registry.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/screenplace.h"
#include "platform/forms_fit.h"
#include "platform/settings.h"

namespace common {
namespace {

using platform::forms::pixels;
using platform::forms::twips;

int scaled(int design, double ratio) { return int(std::lround(design * ratio)); }

// A stored number of twips; 0 when the key is empty or holds no number.
double storedTwips(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  // Negative and zero values also count as missing.
  return ok && v > 0 ? v : 0;
}

QString twipsText(int pixelCount) { return QString::number(float(twips(pixelCount)), 'g', 9); }

}  // namespace

QString Geometry::section() { return sectionName(sectionOf(RegFamily::WindowGeometry)); }

Geometry::Geometry(platform::forms::Form& form, const QString& programKey)
    : QObject(&form), form_(form), programKey_(programKey) {
  connect(&form_, &platform::forms::Form::resized, this, &Geometry::onResize);
  connect(&form_, &platform::forms::Form::activated, this, &Geometry::restoreTop);
}

void Geometry::setControls(std::vector<QWidget*> controls, size_t withFont) {
  pending_ = std::move(controls);
  // withFont is capped at the control count, so a larger value scales the fonts of all controls.
  pendingWithFont_ = std::min(withFont, pending_.size());
  controlsSet_ = true;
}

void Geometry::addGrid(QTableWidget* grid, std::vector<int> designColumnTwips) {
  grids_.push_back({grid, std::move(designColumnTwips)});
}

void Geometry::defaultControls() {
  pending_.clear();
  std::vector<QWidget*> withoutFont;
  for (QWidget* w : form_.controls()) {
    // Controls that have a font come first, so the first pendingWithFont_ entries are exactly the
    // ones whose font scales.
    if (platform::forms::Form::hasFont(form_.kindOf(w))) pending_.push_back(w);
    else withoutFont.push_back(w);
  }
  pendingWithFont_ = pending_.size();
  pending_.insert(pending_.end(), withoutFont.begin(), withoutFont.end());
}

void Geometry::snap() {
  if (!controlsSet_) defaultControls();
  design_ = form_.size();
  slots_.clear();
  for (size_t i = 0; i < pending_.size(); ++i) {
    QWidget* w = pending_[i];
    const QFont font = platform::forms::nominalFont(w);
    // Fonts are rounded to whole points. Controls past the font count get 0, so scale() leaves
    // their font alone.
    const int points = i < pendingWithFont_ ? int(std::lround(font.pointSizeF())) : 0;
    slots_.push_back({w, w->geometry(), std::max(points, 0)});
  }
  form_.setMinimumSize(design_);
  form_.setMaximumSize(int(design_.width() * kMaxRatio), int(design_.height() * kMaxRatio));
  // This is set before applyStoredSize so that a resize from the stored size scales the controls;
  // resizes raised earlier by the size limits are ignored.
  active_ = true;
  applyStoredSize();
  centreOnScreen();
}

// The start-up position: centred on the screen; only the top is remembered.
void Geometry::centreOnScreen() {
  if (form_.isVisible()) return;
  platform::centreOnScreen(form_);
}

QString Geometry::stored(QChar letter) const {
  return regGet(RegFamily::WindowGeometry, key(letter));
}

void Geometry::store(QChar letter, int pixelCount) const {
  regSave(RegFamily::WindowGeometry, key(letter), twipsText(pixelCount));
}

void Geometry::applyStoredSize() {
  // On a first run the current size is written, so later reads find a value.
  if (stored('W').isEmpty()) store('W', form_.width());
  if (stored('H').isEmpty()) store('H', form_.height());
  const double w = storedTwips(stored('W'));
  const double h = storedTwips(stored('H'));
  const QSize screen = platform::screenSize();
  // A stored size as large as the screen in either direction is ignored, and the form keeps its
  // size.
  if (w > 0 && h > 0 && w < twips(screen.width()) && h < twips(screen.height()))
    form_.resize(pixels(w), pixels(h));
}

void Geometry::onResize() {
  if (!active_ || form_.isMinimized()) return;
  const QSize size = form_.size();
  // With design size 800x600, a drag to 1200x500 is held at 1120x600, giving ratios 1.4 and 1.0.
  const QSize held(std::clamp(size.width(), design_.width(), int(design_.width() * kMaxRatio)),
                   std::clamp(size.height(), design_.height(), int(design_.height() * kMaxRatio)));
  if (held != size) form_.resize(held);
  widthRatio_ = double(held.width()) / design_.width();
  heightRatio_ = double(held.height()) / design_.height();
  for (const Slot& slot : slots_) scale(slot);
  scaleGrids();
}

void Geometry::scale(const Slot& slot) const {
  QWidget* w = slot.control;
  if (!w) return;
  const QRect& r = slot.rect;
  w->setGeometry(scaled(r.x(), widthRatio_), scaled(r.y(), heightRatio_),
                 scaled(r.width(), widthRatio_), scaled(r.height(), heightRatio_));
  if (slot.fontPoints > 0) {
    QFont f = platform::forms::nominalFont(w);
    // Fonts follow the height ratio only: 9 points at ratio 1.2 gives 10.8.
    f.setPointSizeF(slot.fontPoints * heightRatio_);
    w->setFont(f);
  }
}

void Geometry::scaleGrids() const {
  if (grids_.empty() || !grids_.front().grid) return;
  // Only the first grid's visibility is tested, even for the other grids, unless
  // gridColumnsAlways_ is set.
  if (!gridColumnsAlways_ && !grids_.front().grid->isVisibleTo(&form_)) return;
  for (const Grid& g : grids_) {
    if (!g.grid) continue;
    for (size_t c = 0; c < g.columns.size() && int(c) < g.grid->columnCount(); ++c) {
      // The design twips times the ratio are rounded before conversion to pixels, and a design
      // width of 0 hides its column.
      const int width = pixels(std::lround(g.columns[c] * widthRatio_));
      g.grid->setColumnHidden(int(c), width == 0);
      if (width > 0) g.grid->setColumnWidth(int(c), width);
    }
  }
}

// A stored top that would put part of the window, its title bar included,
// above or below the screen (a top stored on a taller screen, or edited by
// hand) is not applied, as a stored size the screen cannot hold is not: the
// window stays where it opened, where the clerk can reach it.
void Geometry::restoreTop() {
  if (!active_) return;
  bool ok = false;
  const double top = stored('T').trimmed().toDouble(&ok);
  if (!ok) return;
  const double y = std::round(top / platform::forms::kTwipsPerPixel);
  // !(y >= 0) also rejects NaN. On a 768-pixel screen, a 700-pixel frame accepts tops up to 68
  // pixels.
  if (!(y >= 0) || y + form_.frameGeometry().height() > platform::screenSize().height()) return;
  form_.move(form_.x(), int(y));
}

void Geometry::save() {
  store('W', form_.width());
  store('H', form_.height());
  store('T', form_.y());
}

void placeToolWindowTop(QWidget& window) {
  const int free = twips(platform::screenSize().height() - window.frameGeometry().height());
  // 2000 free twips put the top at 500 twips; with fewer than 500 free twips the top is 0.
  window.move(window.x(), free >= 500 ? pixels((free - 500) / 3.0) : 0);
}

void scaleListColumns(QTableView* grid, const Geometry& geometry, int rowHeadTwips, std::span<const int> columnTwips) {
  // Before snap() the ratio is 1, so the columns get their design widths.
  const double r = geometry.active() ? geometry.widthRatio() : 1.0;
  const auto px = [r](int design) { return pixels(std::lround(design * r)); };
  grid->verticalHeader()->setFixedWidth(px(rowHeadTwips));
  for (int c = 0; c < int(columnTwips.size()) && c < grid->model()->columnCount(); ++c) {
    grid->setColumnHidden(c, columnTwips[c] == 0);
    if (columnTwips[c] > 0) grid->setColumnWidth(c, px(columnTwips[c]));
  }
}

}  // namespace common
