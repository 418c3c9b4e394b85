#pragma once
// Binds the purchase screen's window to its model: the controls show the
// model's texts and visibility and write back what is typed; entering and
// leaving a box run the model's rules (a leave rule once per leave); Enter,
// Down and Up follow the model's focus chain; Enter never reaches a text box.
#include <QObject>
#include <QPointer>

#include <map>

#include "platform/forms.h"

#include "platform/forms_focus.h"
#include "purchase/purchasemodel.h"

namespace purchase {

class PurchaseView : public QObject {
  Q_OBJECT
 public:
  PurchaseView(platform::forms::Form& form, PurchaseModel& model, const QStringList& boundLabels,
               const QStringList& shownByModel);

  // Widgets → model (the design texts at start).
  void pullAll();
  // Model → widgets: texts, visibility, the title colour, the picture.
  void refresh();
  // Completes the box being edited: its leave rule runs as if it was left.
  void focus(const QString& box);
  QWidget* widgetOf(const QString& box) const;
  // A control that stands in the place of the table's control `name` (the
  // list grids); its visibility follows the model's.
  void substitute(const QString& name, QWidget* widget) { substitutes_[name] = widget; }
  QString boxOf(const QObject* widget) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void bind(const QString& box, QWidget* widget);
  void pull(const QString& box, QWidget* widget);
  void show(const QString& box, QWidget* widget);
  void entered(const QString& box, QWidget* widget, Qt::FocusReason reason);
  void left(const QString& box, QWidget* widget);
  bool chainKey(const QString& box, QWidget* widget, QKeyEvent* key);
  void showPicture();
  void showTitle();

  platform::forms::Form& form_;
  PurchaseModel& model_;
  platform::forms::LeaveRules leaveRules_;
  std::map<QString, QPointer<QWidget>> widgets_;
  std::map<const QObject*, QString> boxes_;
  QStringList shownByModel_;
  std::map<QString, QPointer<QWidget>> substitutes_;
  QString pictureShown_;
  bool syncing_ = false;
};

}  // namespace purchase
