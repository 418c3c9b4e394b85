#pragma once
// What the list programs' windows share: the window from its control table
// on the menu screens' frame, the list grid in the place of MSFlexGrid1 (no
// heading row, one fixed column, rows 250 twips high), the list shown with
// its columns times the width ratio, and F4 pressing the print button.
#include <QObject>
#include <QStringList>

#include <memory>

#include "common/dbconn.h"
#include "common/listscreen.h"
#include "platform/forms.h"

class QTableView;

namespace common {
class Frame;
}

namespace lists {

class ListWindow : public QObject {
 public:
  ~ListWindow() override;

  platform::forms::Form& form() { return *form_; }
  QTableView* grid() const { return grid_; }

 protected:
  // `layout`: the controls the frame scales, the first `withFont` with their
  // font size.
  ListWindow(const platform::forms::FormSpec& spec, const QString& program, const QStringList& layout,
             size_t withFont, common::DatabaseSteps databases);

  // Form_Setp: the list in the grid, the grid shown only while it has rows.
  void Form_Setp(common::ListScreen& list);
  // The screen's own keys after F4 (Windows key codes); true when used.
  virtual bool ownKey(int keyCode) = 0;

  std::unique_ptr<platform::forms::Form> form_;
  common::Frame* frame_ = nullptr;
  QTableView* grid_ = nullptr;

 private:
  void setListColumns();
  common::ListScreen* shown_ = nullptr;
};

}  // namespace lists
