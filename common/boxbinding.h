#pragma once
// Binds a window built from a control table to its screen's model (a
// BoxModel): the entry boxes and the chosen labels show the model's texts and
// write back what is typed; entering a box runs the model's entry rule and
// places the caret; leaving it runs the leave rule once per leave and shows
// the texts again; Enter, Down and Up follow the model's focus chain.
//
// The binding follows each entry, combo and date box by its change signal: a
// text set in one with its signals blocked is not seen by the next refresh.
//
// A screen's view derives from it for what only that screen shows (colours,
// pictures, visibility) and the few events only it answers.
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "common/boxmodel.h"
#include "platform/forms.h"
#include "platform/forms_focus.h"

class QEvent;
class QKeyEvent;

namespace common {

// What a function key's work does with the record on the screen.
enum class KeyWork {
  Save,    // stores it
  Print,   // prints it
  Load,    // shows another record in its place
  Copy,    // makes it a new record, still to be saved
  Delete,  // deletes it
  New,     // empties the screen for a new record
  Pick,    // fills boxes from a record picked in a list
};

class BoxBinding : public QObject {
  Q_OBJECT
 public:
  // Binds every text, combo, check, option and date box of the form's table,
  // and the labels of `boundLabels` (those only show).
  BoxBinding(platform::forms::Form& form, BoxModel& model, const QStringList& boundLabels);
  ~BoxBinding() override;

  // Every bound window shows what its model holds now: a message about what
  // a screen has just taken shows over the screen that holds it.
  static void refreshEvery();

  // Widgets → model for every bound control (the design texts at start).
  void pullAll();
  // Model → widgets, then what the screen shows besides (refreshed()).
  // Asked for inside showOnceAfter, it is made once, after the work.
  void refresh();
  // Runs `work` (what a key or a button does) with the screen shown once,
  // after it: the leave of the box being edited, the save and the slip shown
  // next each change what the model holds, and a box is written only with
  // what the last of them left in it. The screen shows what the model holds
  // before anything reads a box back (a box left meanwhile) and before a
  // window opened on top of it (a message, a question) shows over it.
  void showOnceAfter(const std::function<void()>& work);
  // The focus into a box of the table ("Text3(1)"), when it can take it.
  void focus(const QString& box);
  QWidget* widgetOf(const QString& box) const;
  // The table name of a bound widget (or of a combo box's edit part).
  QString boxOf(const QObject* widget) const;
  // A function key does its button's work as a click on the button would:
  // the box being edited is left first (its rules run and write it into the
  // model), then `work` runs. The box is left once, as the click's focus
  // would leave it: the focus that `work` moves away from it (to where a
  // record loaded puts the caret) runs no rule of it again, which would read
  // it with the entry value of the record shown before. A box that still has
  // the focus then is entered again, so it shows what it holds now and its
  // entry value is that.
  //
  // When the box refuses to be left (its rule has told why, put back what it
  // held and keeps the focus), a key that would store or print what the
  // screen shows does nothing more: the clerk corrects the box and presses
  // the key again. So too when the leave has told the clerk of a failure
  // (its write refused while another program held the database): the record
  // is not stored or printed behind that box, but at the next press. A key
  // that puts another record on the screen goes ahead.
  void leaveThen(KeyWork kind, const std::function<void()>& work);
  // The button that does `kind` of work with the mouse, as its key does.
  // Its press takes the focus, which leaves the box being edited first; when
  // the box refuses to be left and the key would wait, the press and the
  // release that belongs to it do nothing. A button whose work goes ahead is
  // left as it is. Given after the button's own mouse handlers.
  void waitWithButton(QWidget* button, KeyWork kind);
  // A press on `target` that gives the focus to `focusTaker` (a grid's
  // viewport and its grid) does nothing when the box being edited refuses to
  // be left, as a button's press does: the grid's highlight stays where it was.
  void dropRefusedPress(QWidget* target, QWidget* focusTaker);

 protected:
  // What the screen shows besides the bound texts, after every refresh.
  virtual void refreshed() {}
  // Runs when a box is entered, before its entry rule.
  virtual void entering(const QString& /*box*/, QWidget* /*widget*/) {}
  // Runs after a box's leave rule and the refresh that follows it.
  virtual void afterLeave() {}
  // Whether a key pressed in a box is one for the focus chain at all (a box
  // may keep Shift+Enter for itself); the chain's unless a screen says so.
  virtual bool isChainKey(const QString& /*box*/, const QKeyEvent* /*key*/) const { return true; }
  // A chain key for which the model has no target: true swallows it.
  virtual bool keyOutsideChain(QWidget* /*widget*/, ChainKey /*key*/) { return false; }
  // A mouse button event of a bound control: true swallows it.
  virtual bool boxEvent(const QString& /*box*/, QWidget* /*widget*/, QEvent* /*event*/) { return false; }

  // Widget → model for one box.
  void pull(const QString& box, QWidget* widget);
  // Model → widget for one bound control.
  void refresh(QWidget* widget);
  // The bound controls by table name.
  const std::map<QString, QPointer<QWidget>>& boundWidgets() const { return widgets_; }
  // True while the view writes the model's texts into the widgets.
  bool syncing() const { return syncing_; }
  platform::forms::Form& form() const { return form_; }

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // How a bound widget shows its box's text.
  enum class ShownAs { Edit, Memo, Combo, Date, Option, Button, Label, Nothing };
  struct Shown {
    QString box;
    QPointer<QWidget> widget;
    ShownAs as;
    int number;  // the model's number of the box, -1 for none
    // An entry, combo or date box tells each change of its text, typed or
    // set by code: the text it holds is kept here from those changes, and a
    // refresh compares the model's text with it instead of reading each box
    // back (most boxes hold their text already).
    bool followed = false;
    QString held;
  };
  static ShownAs shownAs(const QWidget* widget);

  void bind(const QString& box, QWidget* widget);
  // Keeps what an entry, combo or date box holds in `shown_[index]`.
  void follow(size_t index);
  // Model → widgets now, then refreshed().
  void showNow();
  // The model's `text` into the widget, written only where it differs.
  void show(const QString& text, QWidget* widget, ShownAs as);
  void entered(const QString& box, QWidget* widget, Qt::FocusReason reason);
  void left(const QString& box, QWidget* widget);
  bool chainKey(const QString& box, QWidget* widget, QKeyEvent* key);
  // Leaves the box now, as its losing the focus would; true when the work
  // that waits for the box waits: the box refused to be left, or its leave
  // told the clerk of a failure.
  bool leaveHolds(QWidget* widget);
  // True when the mouse press on `button` has just been refused its focus
  // by the box being edited.
  bool focusRefusedTo(const QWidget* button) const;
  // True, once, when the leave this press on `button` caused told a failure.
  bool pressFollowsToldLeave(const QWidget* button);
  // Every command button, check box and option button acts once on a press
  // whose leave showed a box; one whose press the box being edited refused
  // (it told why and kept the focus) does nothing and is not left down.
  void releaseAfterBox(QWidget* button);
  // True, once, when the leave this press on `button` caused showed a box
  // the clerk let the mouse go over: the press's release never came.
  bool pressLostItsRelease(const QWidget* button, Qt::MouseButton pressed);
  // True when the box being edited refused the focus to this press on
  // `button`, and the clerk let the mouse go over the box that told why.
  bool pressRefusedAfterBox(const QWidget* button, Qt::MouseButton pressed) const;

  platform::forms::Form& form_;
  BoxModel& model_;
  platform::forms::LeaveRules leaveRules_;
  std::map<QString, QPointer<QWidget>> widgets_;  // bound controls by table name
  // A bound widget (and a combo box's edit part): its table name and the
  // bound control. Every focus, key and mouse event of a box, and every key,
  // looks the box up by the widget, hashed: one probe, not a path of nodes
  // and then the name again.
  struct BoundTo {
    QString box;
    QPointer<QWidget> widget;
  };
  const BoundTo* boundTo(const QObject* widget) const;
  std::unordered_map<const QObject*, BoundTo> boxes_;
  std::vector<Shown> shown_;                      // what a refresh writes, in table-name order
  bool syncing_ = false;
  int showHeld_ = 0;       // showOnceAfter's work is running
  bool showDue_ = false;   // a refresh was asked for meanwhile
  bool refused_ = false;  // the last leave kept the focus in its box
  // The last leave told the clerk of a failure (its write refused by the
  // database): a button pressed to leave the box does not act behind that box.
  bool leaveTold_ = false;
  // The last leave showed a box (a modal window blocked the screen's window).
  bool leaveShowedBox_ = false;
  QPointer<QWidget> leftByKey_;  // the box a key's work runs after, until it is entered again
};

}  // namespace common
