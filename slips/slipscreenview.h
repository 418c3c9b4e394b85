#pragma once
// Binds a slip screen's window (built from its control table) to its model:
// the boxes show the model's texts and write back what is typed; entering and
// leaving a box run the model's rules (leave rules once per leave); Enter,
// Down and Up follow the model's focus chain; the mode shows in the title
// colour, the delete button and the read-only state.
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

#include "platform/forms.h"
#include "platform/forms_focus.h"
#include "slips/slipscreen.h"

namespace slips {

class SlipScreenView : public QObject {
  Q_OBJECT
 public:
  // `boundLabels`: the labels whose captions are the model's texts.
  SlipScreenView(platform::forms::Form& form, SlipScreen& model, const QStringList& boundLabels);

  // Widgets → model for every bound control (the design texts at start).
  void pullAll();
  // Model → widgets.
  void refresh();
  // Mode_DisP and the read-only state on the widgets.
  void showMode();
  // The focus into a box of the table ("Text3(1)").
  void focus(const QString& box);
  QWidget* widgetOf(const QString& box) const;
  // A function key does its button's work as a click on the button would:
  // the box being edited is left first (its rules run and write it into the
  // work record), then `work` runs. A box that still has the focus then is
  // entered again, so it shows plain digits and its entry value is what it
  // shows now.
  void leaveThen(const std::function<void()>& work);
  QString boxOf(const QObject* widget) const;

 signals:
  void checkBoxClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void bind(const platform::forms::Control& row, QWidget* widget);
  void pull(const QString& box, QWidget* widget);
  void show(const QString& box, QWidget* widget);
  void entered(const QString& box, QWidget* widget, Qt::FocusReason reason);
  void left(const QString& box, QWidget* widget);
  bool chainKey(const QString& box, QKeyEvent* key);

  platform::forms::Form& form_;
  SlipScreen& model_;
  platform::forms::LeaveRules leaveRules_;
  std::map<QString, QPointer<QWidget>> widgets_;  // bound boxes by table name
  std::map<const QObject*, QString> boxes_;       // widget (and inner editors) → table name
  bool syncing_ = false;
};

}  // namespace slips
