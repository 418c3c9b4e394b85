#pragma once
// Screen geometry: the design snapshot of a form, the proportional resize
// between the design size and 1.4 times it in each direction, and the
// width, height and top remembered per program in section "Dolka53ReSizu".
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <span>
#include <vector>

class QTableView;
class QTableWidget;

namespace platform::forms {
class Form;
}

namespace common {

inline constexpr double kMaxRatio = 1.4;

class Geometry : public QObject {
  Q_OBJECT
 public:
  Geometry(platform::forms::Form& form, const QString& programKey);

  // The scaled controls, in order; the first `withFont` of them also have
  // their font scaled. Unset: every control of the form's table, fonts for
  // all that have one.
  void setControls(std::vector<QWidget*> controls, size_t withFont);
  // A grid whose column widths (twips at design size) follow the width ratio.
  // Columns are set only while the first grid added is visible.
  void addGrid(QTableWidget* grid, std::vector<int> designColumnTwips);
  // The grids get their columns on every resize; otherwise only while the
  // first of them is visible.
  void setGridColumnsAlways(bool on) { gridColumnsAlways_ = on; }

  // The end of the form's load: snapshot, then the stored size when it fits
  // on the screen (storing the design size on a first run).
  void snap();
  // The stored top, at every activation.
  void restoreTop();
  // Stores the current width, height and top.
  void save();

  bool active() const { return active_; }
  QSize designSize() const { return design_; }
  double widthRatio() const { return widthRatio_; }
  double heightRatio() const { return heightRatio_; }

  // Section and keys of the geometry memory.
  static QString section();
  QString key(QChar letter) const { return programKey_ + letter; }

 private:
  struct Slot {
    QPointer<QWidget> control;
    QRect rect;          // design, pixels in the parent
    int fontPoints = 0;  // design, whole points; 0: not scaled
  };
  struct Grid {
    QPointer<QTableWidget> grid;
    std::vector<int> columns;
  };

  void onResize();
  void scale(const Slot& slot) const;
  void scaleGrids() const;
  void defaultControls();
  void applyStoredSize();
  void centreOnScreen();
  QString stored(QChar letter) const;
  void store(QChar letter, int pixelCount) const;

  platform::forms::Form& form_;
  QString programKey_;
  std::vector<Slot> slots_;
  std::vector<QWidget*> pending_;
  size_t pendingWithFont_ = 0;
  bool controlsSet_ = false;
  std::vector<Grid> grids_;
  bool gridColumnsAlways_ = false;
  QSize design_;
  double widthRatio_ = 1, heightRatio_ = 1;
  bool active_ = false;
};

// The tool windows without geometry memory: centred across the screen, and
// at every activation the top at (screen height − window height − 500
// twips) / 3, or at the top when less than 500 twips are free.
void placeToolWindowTop(QWidget& window);

// A list grid's row heads and columns at their design widths (twips) times
// the window's width ratio, 1 before the geometry is active. A column of
// width 0 is hidden; widths past the grid's last column are passed over.
void scaleListColumns(QTableView* grid, const Geometry& geometry, int rowHeadTwips, std::span<const int> columnTwips);

}  // namespace common
