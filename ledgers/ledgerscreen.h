#pragma once
// The ledger screen: its window from the control table, the frame, the
// model and the thin view that binds them, the start and the program.
#include <QObject>

#include <functional>
#include <memory>

#include "common/frame.h"
#include "ledgers/ledger.h"
#include "platform/forms.h"

class QTableView;

namespace ledgers {

class LedgerScreen : public QObject {
  Q_OBJECT
 public:
  explicit LedgerScreen(const LedgerKind& kind);
  ~LedgerScreen() override;

  // The start: frame checks and database, the grid, the snapshot and the
  // stored size. False when the program has ended.
  bool start();

  platform::forms::Form& form() { return *form_; }
  Ledger& model() { return model_; }
  common::Frame& frame() { return *frame_; }
  QTableView* grid() const { return grid_; }

  // 保存 and F12, 削除 and F9.
  void save();
  void remove();
  // How the form is printed (the default printer; tests print to a file).
  std::function<void(QWidget&)> printForm;

 private:
  void bindBoxes();
  void bindButtons();
  bool ownKey(int keyCode);
  void Clear_p();
  void leaveCode();
  // The lookup a function key runs first while the code box has the focus.
  void checkCodeInPlace();
  void collect();
  void showBoxes();
  void showMode();
  void showGrid();
  void setGridColumns();
  void focus(const QString& box);

  Ledger model_;
  std::unique_ptr<platform::forms::Form> form_;
  common::Frame* frame_ = nullptr;
  QTableView* grid_ = nullptr;
  bool cleared_ = false;
};

// The program of a ledger: the screen of `programKey`, then the event loop.
int runLedger(const QString& programKey, int argc, char** argv);

}  // namespace ledgers
