#pragma once
// Field focus helpers shared by the screens:
//  - FocusChain: entry boxes typed through along a fixed table, Enter and
//    Down to the next, Up to the previous; Enter never reaches a box.
//  - LeaveRules: rules that run when a field is left, at most once per leave.
//    While one runs (and shows its message box, or sends the focus back) no
//    rule fires again; losing the focus to another window is no leave.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace platform::forms {

class Form;

class FocusChain : public QObject {
  Q_OBJECT
 public:
  struct Step {
    QString field;     // table name of the box
    QString next;      // where Enter and Down go; empty: nowhere
    QString previous;  // where Up goes; empty: nowhere
    bool arrows = true;  // false: Up and Down stay with the box (lists)
  };

  FocusChain(Form& form, const std::vector<Step>& steps);
  // The usual chain: each field's next is the one after it in the list.
  static std::vector<Step> inOrder(const QStringList& fields);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Link {
    QPointer<QWidget> next, previous;
    bool arrows = true;
  };
  std::map<QObject*, Link> links_;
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
