#pragma once
// What the pick-up windows' views share: a fixed dialog window built from
// its control table, shown modally until it unloads, and the list grids.
#include <QEventLoop>
#include <QPointer>

#include <QEvent>
#include <QRect>

#include <functional>
#include <map>
#include <memory>

#include "platform/forms_listgrid.h"
#include "platform/forms.h"

class QComboBox;

class QRadioButton;
class QTableView;
class QMouseEvent;

namespace platform::forms {

// A pick-up window's form: its name, caption and size in twips, and its bold
// title label Label1.
FormSpec pickWindowForm(const QString& name, const QString& caption, int width, int height,
                                         const QRect& title, const QString& titleText = QString());

class PickWindow {
 public:
  explicit PickWindow(const FormSpec& spec);
  virtual ~PickWindow();
  PickWindow(const PickWindow&) = delete;
  PickWindow& operator=(const PickWindow&) = delete;

  Form& form() { return *form_; }
  // Loads the window and shows it, centred, without waiting (tests).
  void open();
  // Shows the window modally; returns when it has unloaded.
  void exec();
  bool unloaded() const { return form_->isUnloaded(); }
  // The list view that stands in the place of the form's grid `name`.
  QTableView* grid(const QString& name);

 protected:
  // The window's load and first activation.
  virtual void load() = 0;
  template <class T>
  T* control(const QString& name) const {
    return form_->control<T>(name);
  }

 private:
  std::unique_ptr<Form> form_;
  QPointer<QEventLoop> loop_;
  std::map<QString, QTableView*> grids_;
};

// The form's grid `name` replaced by a list view over GridData at the same
// place: a list of any length shows at once, its cells made only when seen.
QTableView* listGrid(Form& form, const QString& name);

// How a list grid looks: a fixed first column, whole rows selected and kept
// highlighted, user-resizable columns, a vertical scroll bar only.
struct GridLook {
  int fixedWidth = 150;  // twips
  int rowHeight = 240;   // twips
  bool headerRow = false;
  // A horizontal scroll bar when the columns are wider than the grid; without
  // it, the grid scrolls up and down only and columns beyond its width are
  // reached by narrowing those before them.
  bool sidewaysScrollBar = false;
};
void setUpGrid(QTableView* grid, const GridLook& look);
// A list read a page at a time: `available` tells whether rows remain past
// those read; `read` reads the next page and answers the whole list so far.
struct MoreRows {
  std::function<bool()> available;
  std::function<const GridData&()> read;
};
// Shows the list: headings, widths (0 hides a column), alignment, rows. With
// `more`, the grid reads the next page when it is scrolled to its end.
void fillGrid(QTableView* grid, const GridData& data, MoreRows more = {});
// The grid row of the current cell; -1 when there is none.
int currentRow(const QTableView* grid);

// An option button of an exclusive group set or cleared, also when it would
// leave the group with none chosen.
void setOption(QRadioButton* option, bool chosen);


// Runs `action` on every event of `type` the widget gets; the event goes on.
void onEvent(QWidget* widget, QEvent::Type type, std::function<void()> action);
// Runs `action` each time the widget gets the focus, with the reason it came.
void onFocusIn(QWidget* widget, std::function<void(Qt::FocusReason)> action);
// Runs `action` on every mouse event of `type` the widget gets; the event goes on.
void onMouse(QWidget* widget, QEvent::Type type, std::function<void(QMouseEvent*)> action);
// A mouse press (a double click's second press included) on the widget for
// which `drop` answers true (asked with the button pressed) is used up: the
// widget never sees it.
void dropPressWhen(QWidget* widget, std::function<bool(Qt::MouseButton)> drop);
// Runs `action` for the key presses `accept` takes (Qt key codes); the
// widget never sees them. Tab and Shift+Tab are never offered (they move the
// focus on to the next control), nor a modifier key pressed on its own.
void onKey(QWidget* widget, std::function<bool(int qtKey)> accept, std::function<void()> action);
// Runs `action` when the clerk picks an item of the list (its Click): from
// the drop-down, with an arrow key or with Enter. Leaving an editable list
// whose typed text matches an item is no pick, so the focus stays where the
// clerk clicked or tabbed to.
void onPick(QComboBox* list, std::function<void()> action);
// Runs `action` after the widget has handled any key press but Tab,
// Shift+Tab and a modifier on its own.
void afterKey(QWidget* widget, std::function<void()> action);

}  // namespace platform::forms
