#pragma once
// A form's menu bar.
class QMenuBar;

namespace platform::forms {

class Form;

// Places a filled menu bar above the design client area: the window grows
// by its height, the controls move down by it, and the bar keeps the
// window's width.
void placeMenuBar(Form& form, QMenuBar* bar);

}  // namespace platform::forms
