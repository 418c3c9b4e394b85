#include "platform/forms_pickwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QAbstractTableModel>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include "platform/forms_fit.h"
#include "platform/screenplace.h"
#include "platform/modal.h"

namespace platform::forms {

FormSpec pickWindowForm(const QString& name, const QString& caption, int width, int height,
                                         const QRect& title, const QString& titleText) {
  FormSpec f;
  f.name = name;
  f.caption = caption;
  f.width = width;
  f.height = height;
  auto heading = control("Label1", Kind::Label, title.x(), title.y(),
                                          title.width(), title.height(), titleText);
  heading.fontSize = 14;
  heading.bold = true;
  f.controls.push_back(heading);
  return f;
}


PickWindow::PickWindow(const FormSpec& spec)
    : form_(std::make_unique<Form>(spec)) {
  form_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  form_->setFixedSize(form_->size());
  form_->setUnloadHandler([this] {
    if (loop_) loop_->quit();
  });
}

PickWindow::~PickWindow() = default;

void PickWindow::open() {
  centreOnScreen(*form_);
  form_->show();
  form_->activateWindow();
  load();
  centreOnScreen(*form_);
}

QTableView* PickWindow::grid(const QString& name) {
  auto it = grids_.find(name);
  if (it == grids_.end()) it = grids_.emplace(name, listGrid(*form_, name)).first;
  return it->second;
}

void PickWindow::exec() {
  const ModalOwner owner;
  form_->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  loop_ = &loop;
  open();
  if (!form_->isUnloaded()) loop.exec();
  form_->hide();
}

namespace {

// A filter of one widget's events, for as long as the widget lives.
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

void setUpGrid(QTableView* grid, const GridLook& look) {
  // A press on the grid's empty area (below its last row, beside its last
  // column) gives the grid the focus and nothing else: the highlighted row
  // stays the one the keys act on. The view would take the highlight away and
  // keep that row current, unseen, for the next key to pick.
  if (!grid->property("emptyAreaPress").toBool()) {
    grid->setProperty("emptyAreaPress", true);
    new EventHook(grid->viewport(), [grid](QEvent* e) {
      if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return false;
      if (grid->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).isValid()) return false;
      grid->setFocus(Qt::MouseFocusReason);
      return true;
    });
  }
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setHorizontalScrollBarPolicy(look.sidewaysScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  if (!look.sidewaysScrollBar) {
    // Nothing could bring the first columns back: the grid stays at its left
    // edge (a click on a name wider than the grid scrolled the codes away).
    QScrollBar* sideways = grid->horizontalScrollBar();
    QObject::connect(sideways, &QScrollBar::valueChanged, grid, [sideways](int value) {
      if (value != 0) sideways->setValue(0);
    });
  }
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->setWordWrap(false);
  QPalette p = grid->palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
    p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
  grid->setPalette(p);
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

namespace {

class GridModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void show(const GridData& data, MoreRows more) {
    beginResetModel();
    data_ = data;
    more_ = std::move(more);
    endResetModel();
  }
  bool canFetchMore(const QModelIndex& parent) const override {
    return !parent.isValid() && more_.available && more_.available();
  }
  void fetchMore(const QModelIndex& parent) override {
    if (parent.isValid() || !more_.read) return;
    const GridData& grown = more_.read();
    if (grown.rows.size() <= data_.rows.size()) return;
    beginInsertRows({}, rowCount(), int(grown.rows.size()) - 1);
    data_.rows = grown.rows;
    endInsertRows();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(data_.rows.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(data_.columns.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) {
      return data_.rows.text(index.row(), index.column());
    }
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(data_.columns[size_t(index.column())].alignment | Qt::AlignVCenter);
    if (role == Qt::FontRole) return wholeFont(index);
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return QString();
    return data_.columns[size_t(section)].heading;
  }

  // A date or a number shows whole (wholeCellFont).
  QVariant wholeFont(const QModelIndex& index) const {
    auto* view = qobject_cast<QTableView*>(QObject::parent());
    return view ? wholeCellFont(*view, index.column(), data_.rows.text(index.row(), index.column())) : QVariant();
  }

 private:
  GridData data_;
  MoreRows more_;
};

}  // namespace

QTableView* listGrid(Form& form, const QString& name) {
  QWidget* designed = form.control(name);
  auto* view = new QTableView(designed->parentWidget());
  view->setObjectName(designed->objectName());
  view->setGeometry(designed->geometry());
  view->setFont(designed->font());
  view->setModel(new GridModel(view));
  view->setTabKeyNavigation(false);  // Tab goes on to the next control, not to the next cell
  designed->hide();
  designed->setObjectName(designed->objectName() + "_designed");
  QWidget::setTabOrder(designed, view);
  view->show();
  return view;
}

void fillGrid(QTableView* grid, const GridData& data, MoreRows more) {
  auto* model = static_cast<GridModel*>(grid->model());
  model->show(data, std::move(more));
  const int standard = grid->horizontalHeader()->defaultSectionSize();
  for (int c = 0; c < model->columnCount(); ++c) {
    const GridColumn& column = data.columns[size_t(c)];
    grid->setColumnHidden(c, column.width == 0);
    if (column.width > 0) grid->setColumnWidth(c, pixels(column.width));
    else if (column.width == kStandardWidth) grid->setColumnWidth(c, standard);
  }
  // The first row is the current one, in its first column shown: a hidden
  // column (a code the list keeps for its answer) takes no arrow keys, so
  // Down and Up would leave the clerk on the first row.
  int shown = 0;
  while (shown < model->columnCount() && grid->isColumnHidden(shown)) ++shown;
  if (model->rowCount() > 0) grid->setCurrentIndex(model->index(0, shown < model->columnCount() ? shown : 0));
}

int currentRow(const QTableView* grid) {
  const QModelIndex index = grid->currentIndex();
  return index.isValid() ? index.row() : -1;
}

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

void onEvent(QWidget* widget, QEvent::Type type, std::function<void()> action) {
  new EventHook(widget, [type, action = std::move(action)](QEvent* e) {
    if (e->type() == type) action();
    return false;
  });
}

void onFocusIn(QWidget* widget, std::function<void(Qt::FocusReason)> action) {
  new EventHook(widget, [action = std::move(action)](QEvent* e) {
    if (e->type() == QEvent::FocusIn) action(static_cast<QFocusEvent*>(e)->reason());
    return false;
  });
}

void onMouse(QWidget* widget, QEvent::Type type, std::function<void(QMouseEvent*)> action) {
  new EventHook(widget, [type, action = std::move(action)](QEvent* e) {
    if (e->type() == type) action(static_cast<QMouseEvent*>(e));
    return false;
  });
}

void dropPressWhen(QWidget* widget, std::function<bool(Qt::MouseButton)> drop) {
  new EventHook(widget, [drop = std::move(drop)](QEvent* e) {
    return (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) &&
           drop(static_cast<QMouseEvent*>(e)->button());
  });
}

namespace {

// A key press the control's own key handlers see: Tab and Shift+Tab go from
// control to control, the window's keys, never the control's; a modifier
// held down on its own (Shift before the Tab of Shift+Tab) is no key yet.
const QKeyEvent* controlKey(const QEvent* e) {
  if (e->type() != QEvent::KeyPress) return nullptr;
  auto* key = static_cast<const QKeyEvent*>(e);
  switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta: return nullptr;
    default: return key;
  }
}

}  // namespace

void onKey(QWidget* widget, std::function<bool(int)> accept, std::function<void()> action) {
  new EventHook(widget, [accept = std::move(accept), action = std::move(action)](QEvent* e) {
    const QKeyEvent* key = controlKey(e);
    if (!key || !accept(key->key())) return false;
    action();
    return true;
  });
}

// Qt reports the item a typed text matches as picked when the list loses the
// focus; by then the focus is elsewhere, and a real pick keeps it in the list.
void onPick(QComboBox* list, std::function<void()> action) {
  QObject::connect(list, &QComboBox::activated, list, [list, action = std::move(action)] {
    if (list->hasFocus()) action();
  });
}

void afterKey(QWidget* widget, std::function<void()> action) {
  QPointer<QWidget> guard(widget);
  new EventHook(widget, [guard, action = std::move(action)](QEvent* e) {
    if (controlKey(e))
      QTimer::singleShot(0, guard.data(), [guard, action] {
        if (guard) action();
      });
    return false;
  });
}

}  // namespace platform::forms
