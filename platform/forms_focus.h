#pragma once
// Field focus helpers shared by the screens:
//  - ChainStep: the one step of every focus chain (of a form, or of a
//    screen model bound by common::BoxBinding); FocusChain follows a table
//    of them on a form's widgets. Enter never reaches a box of a chain.
//  - LeaveRules: rules that run when a field is left, at most once per leave.
//    While one runs (and shows its message box, or sends the focus back) no
//    rule fires again; losing the focus to another window is no leave.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace platform::forms {

class Form;

// The keys of a focus chain.
enum class ChainKey { Enter, Down, Up };

// One box of a focus chain: where Enter, Down and Up typed in it send the
// focus. A target naming the box itself keeps the focus there.
struct ChainStep {
  QString box;         // table name of the box ("Text5(3)")
  QString next;        // where Down goes, and Enter unless `enter` names another box
  QString previous;    // where Up goes; empty: the key stays with the box
  bool arrows = true;  // false: Up and Down stay with the box (lists)
  QString enter;       // where Enter goes when that is not `next`
  // Where the key goes when the box decides it itself (it may run a rule
  // first); empty: the key stays with the box. Takes the place of the above.
  std::function<QString(ChainKey)> target;
};

// Where `key` typed in `box` sends the focus; empty: the key is not the
// chain's and stays with the box. Enter never reaches a box of the chain: it
// goes to `enter`, else to `next`, else nowhere (the box itself).
QString chainTarget(const std::vector<ChainStep>& chain, const QString& box, ChainKey key);

// The table name of member `index` of a control array: ("Text5", 3) → "Text5(3)".
QString member(const QString& array, int index);
// Members `first` to `last` of the control array `array`: "Text5(1)", ….
QStringList members(const QString& array, int first, int last);

// A chain on the widgets of a form: each step's keys move the focus.
class FocusChain : public QObject {
  Q_OBJECT
 public:
  FocusChain(Form& form, std::vector<ChainStep> steps);
  // The usual chain: each field's next is the one after it in the list.
  static std::vector<ChainStep> inOrder(const QStringList& fields);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Form& form_;
  std::vector<ChainStep> steps_;
  std::map<QObject*, QString> boxes_;  // widget → its table name
};

// Runs `rule` only when no other rule is running: the guard every leave rule
// shares, usable on its own for handlers that may re-enter themselves.
class ReentryGuard {
 public:
  template <class F>
  bool run(F&& rule) {
    if (busy_) return false;
    busy_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{busy_};
    rule();
    return true;
  }
  bool busy() const { return busy_; }

 private:
  bool busy_ = false;
};

class LeaveRules : public QObject {
  Q_OBJECT
 public:
  explicit LeaveRules(QObject* parent = nullptr) : QObject(parent) {}
  void onLeave(QWidget* field, std::function<void()> rule);
  bool running() const { return guard_.busy(); }
  // Runs the rule of `field` now, as its losing the focus would, the field
  // keeping the focus (a function key that acts like a click on a button).
  // False when the field has no rule or a rule is running.
  bool leaveNow(QWidget* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool runRule(QObject* field);

  std::map<QObject*, std::function<void()>> rules_;
  ReentryGuard guard_;
};

}  // namespace platform::forms
