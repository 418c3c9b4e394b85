#pragma once
// What a screen's model without widgets offers the view bound to it: each
// box's text by its control-table name ("Text3(1)"; check boxes and options
// "1" / "0", date boxes "yyyy/mm/dd" or empty) and the rules that run when a
// box gets or loses the focus and when Enter, Down or Up is typed in it.
#include <QString>

#include "platform/forms_focus.h"

namespace common {

// Where a box's caret goes when it gets the focus (SelSet flag 1 / flag 0).
enum class Caret { End, SelectAll };
// The keys of a screen's focus chain and its one step type.
using platform::forms::ChainKey;
using platform::forms::ChainStep;

class BoxModel {
 public:
  virtual ~BoxModel() = default;
  virtual QString text(const QString& box) const = 0;
  virtual void setText(const QString& box, const QString& text) = 0;
  // A view reads every box at every refresh: a model may give a box a number
  // once, and numberedText(number) is then text(box) without the name looked
  // up. -1: the box has no number (the view reads text(box)).
  virtual int boxNumber(const QString& /*box*/) const { return -1; }
  virtual QString numberedText(int /*number*/) const { return QString(); }
  // The entry rule of a box; where its caret goes.
  virtual Caret gotFocus(const QString& box) = 0;
  // The leave rule of a box; true when the focus goes back to it.
  virtual bool lostFocus(const QString& box) = 0;
  // Where `key` typed in `box` sends the focus; empty: the key is not the
  // chain's and stays with the box.
  virtual QString focusTarget(const QString& box, ChainKey key) const = 0;
};

}  // namespace common
