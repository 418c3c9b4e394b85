/*
 * Moves the form's direct children down by the bar's height, grows the form by the same height,
 * and keeps the bar as wide as the form on every resize.
 */
#include "platform/forms_menubar.h"

#include <QMenuBar>

#include "platform/forms.h"

namespace platform::forms {

void placeMenuBar(Form& form, QMenuBar* bar) {
  const int height = bar->sizeHint().height();
  for (QWidget* w : form.controls())
    if (w->parentWidget() == &form) w->move(w->x(), w->y() + height);
  form.resize(form.width(), form.height() + height);
  bar->setGeometry(0, 0, form.width(), height);
  QObject::connect(&form, &Form::resized, bar, [bar, &form] { bar->resize(form.width(), bar->height()); });
}

}  // namespace platform::forms
