/*
 * Runs a pick-up window modally over a Form built from its spec, and supplies the grid,
 * option-button and event-hook helpers the windows share. exec() makes the form application-modal,
 * stores a local event loop in loop_, opens the window and spins the loop until the form unloads;
 * the unload handler set in the constructor quits that loop. open() centres, shows and activates
 * the form, then calls the subclass's load(), and centres once more after it. The hooks are
 * QObjects parented to the widget they filter, so each lives exactly as long as that widget.
 */
#include "pickers/pickwindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QRadioButton>
#include <QScreen>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTimer>

namespace pickers {

using platform::forms::pixels;

PickWindow::PickWindow(const platform::forms::FormSpec& spec)
    : form_(std::make_unique<platform::forms::Form>(spec)) {
  form_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  // The size the spec gave is frozen, so the window cannot be resized.
  form_->setFixedSize(form_->size());
  // Every unload ends the loop exec() runs; while loop_ is null, nothing is quit.
  form_->setUnloadHandler([this] {
    if (loop_) loop_->quit();
  });
}

PickWindow::~PickWindow() = default;

namespace {
// Puts the window's centre on the centre of the primary screen's free area; for example, an area
// of 1920x1040 at 0,0 and an 800x600 window give a move to 560,220. With no primary screen the
// window stays where it is.
void centre(QWidget& window) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
  }
}
}  // namespace

void PickWindow::open() {
  centre(*form_);
  form_->show();
  form_->activateWindow();
  load();
  centre(*form_);
}

void PickWindow::exec() {
  form_->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  loop_ = &loop;
  open();
  // load() may already have unloaded the form; entering the loop then would wait for an unload
  // that has already happened.
  if (!form_->isUnloaded()) loop.exec();
  // The form is only hidden here; it stays owned through form_ until the window object goes.
  form_->hide();
}

// Makes a read-only grid that selects one whole row at a time.
void setUpGrid(QTableWidget* grid, const GridLook& look) {
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->setWordWrap(false);
  // Selected rows keep their active colours when the grid loses focus, so the highlighted row
  // stays visible.
  QPalette p = grid->palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
    p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
  grid->setPalette(p);
  // The vertical header acts as the fixed first column, with a fixed row height and a set width.
  QHeaderView* fixed = grid->verticalHeader();
  fixed->show();
  fixed->setSectionResizeMode(QHeaderView::Fixed);
  fixed->setDefaultSectionSize(pixels(look.rowHeight));
  fixed->setMinimumSectionSize(1);
  fixed->setFixedWidth(pixels(look.fixedWidth));
  fixed->setDefaultAlignment(Qt::AlignCenter);
  QHeaderView* header = grid->horizontalHeader();
  header->setVisible(look.headerRow);
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setStretchLastSection(false);
  header->setHighlightSections(false);
}

// Replaces everything in the grid with data; repaints are held off until the end.
void fillGrid(QTableWidget* grid, const GridData& data) {
  grid->setUpdatesEnabled(false);
  grid->clearContents();
  grid->setColumnCount(int(data.columns.size()));
  grid->setRowCount(int(data.rows.size()));
  QStringList headings, blanks;
  for (const GridColumn& c : data.columns) headings << c.heading;
  grid->setHorizontalHeaderLabels(headings);
  // Each row header gets an empty label, so the fixed column shows no row numbers.
  for (size_t r = 0; r < data.rows.size(); ++r) blanks << QString();
  grid->setVerticalHeaderLabels(blanks);
  const int standard = grid->horizontalHeader()->defaultSectionSize();
  for (int c = 0; c < grid->columnCount(); ++c) {
    const GridColumn& column = data.columns[size_t(c)];
    // A width of 0 hides the column, and a positive width is converted by pixels(). kStandardWidth
    // takes the header's default size, and any other value leaves the width as it was.
    grid->setColumnHidden(c, column.width == 0);
    if (column.width > 0) grid->setColumnWidth(c, pixels(column.width));
    else if (column.width == kStandardWidth) grid->setColumnWidth(c, standard);
  }
  for (int r = 0; r < grid->rowCount(); ++r) {
    const QStringList& row = data.rows[size_t(r)];
    // A row with fewer texts than columns leaves its last cells empty; texts past the last column
    // are dropped.
    for (int c = 0; c < grid->columnCount() && c < row.size(); ++c) {
      auto* item = new QTableWidgetItem(row[c]);
      item->setTextAlignment(data.columns[size_t(c)].alignment | Qt::AlignVCenter);
      grid->setItem(r, c, item);
    }
  }
  // With rows present, the first cell becomes current, so currentRow() answers 0 rather than -1.
  if (grid->rowCount() > 0) grid->setCurrentCell(0, 0);
  grid->setUpdatesEnabled(true);
}

// Answers the grid's current row, or -1 when no row is current or the index lies past the last
// row.
int currentRow(const QTableWidget* grid) {
  const int row = grid->currentRow();
  return row >= 0 && row < grid->rowCount() ? row : -1;
}

// An auto-exclusive button cannot be unchecked directly, so exclusivity is switched off for the
// change and back on after it. Checking a button unchecks the others in its group.
void setOption(QRadioButton* option, bool chosen) {
  if (option->isChecked() == chosen) return;
  if (chosen) {
    option->setChecked(true);
    return;
  }
  option->setAutoExclusive(false);
  option->setChecked(false);
  option->setAutoExclusive(true);
}

namespace {

// An event filter owned by the widget it watches, so it is deleted with that widget; the filter's
// answer decides whether the event is used up.
class EventHook : public QObject {
 public:
  using Filter = std::function<bool(QEvent*)>;  // true: the event is used up
  EventHook(QWidget* widget, Filter filter) : QObject(widget), filter_(std::move(filter)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override { return filter_(event); }

 private:
  Filter filter_;
};

}  // namespace

// Runs action on each event of the given type and always lets the event go on to the widget.
void onEvent(QWidget* widget, QEvent::Type type, std::function<void()> action) {
  new EventHook(widget, [type, action = std::move(action)](QEvent* e) {
    if (e->type() == type) action();
    return false;
  });
}

// A key press whose key accept takes runs action and is used up; every other event passes through.
void onKey(QWidget* widget, std::function<bool(int)> accept, std::function<void()> action) {
  new EventHook(widget, [accept = std::move(accept), action = std::move(action)](QEvent* e) {
    if (e->type() != QEvent::KeyPress || !accept(static_cast<QKeyEvent*>(e)->key())) return false;
    action();
    return true;
  });
}

// Runs action after the widget has handled the key press, by queueing it with a zero timer. The
// guard skips the action if the widget is gone by then.
void afterKey(QWidget* widget, std::function<void()> action) {
  QPointer<QWidget> guard(widget);
  new EventHook(widget, [guard, action = std::move(action)](QEvent* e) {
    if (e->type() == QEvent::KeyPress)
      QTimer::singleShot(0, guard.data(), [guard, action] {
        if (guard) action();
      });
    return false;
  });
}

}  // namespace pickers
