#pragma once
// The purchase screen 車両仕入: its window from the control table, the
// frame (no version check), the model and the stock record, the view, the
// start in its steps, the keys and buttons, the resize of the repair grid
// and the end.
#include <QObject>

#include <functional>
#include <memory>

#include "common/frame.h"
#include "platform/forms.h"
#include "purchase/purchasemodel.h"
#include "purchase/purchaseview.h"
#include "purchase/stockrecord.h"

class QTableView;

namespace purchase {

class RegFrame;

inline const QString kProgramKey = QStringLiteral("purchase");

class PurchaseScreen : public QObject {
  Q_OBJECT
 public:
  PurchaseScreen();
  ~PurchaseScreen() override;

  // The whole start; false when the program has ended.
  bool start();

  platform::forms::Form& form() { return *form_; }
  PurchaseModel& model() { return model_; }
  StockRecord& record() { return record_; }
  PurchaseView& view() { return *view_; }
  common::Frame& frame() { return *frame_; }
  // The windows the screen opens (tests put stand-ins here).
  PurchaseWindows& windows() { return windows_; }
  QTableView* repairGrid() const { return repairGrid_; }
  // The registration-certificate frame, its certificate import and the
  // picture window.
  RegFrame& regFrame() { return *regFrame_; }

  // Buttons and keys.
  void BMed_Click();
  void BDel_Click();
  void BPrin_Click();
  void Bpre_Click();
  void Command1_Click();
  void Command2_Click();
  void MSFlexGrid1_Click(int row);
  // Caption clicks.
  void Label6_Click();
  void Label14_Click();
  void Label28_Click();

  // Runs a model action, then shows the model and puts the focus on the box
  // it names (none for an empty name).
  void run(const std::function<QString()>& action);

 private:
  void applyStart();
  void connectControls();
  bool ownKey(int keyCode);
  // The save of F12 and of the button, the box being edited already left.
  void save();
  void showRepairLines();
  // The line the keys have moved the repair grid's highlight to, chosen as a
  // click on it chooses it.
  void chooseKeyedRepairLine();
  void scaleRepairGrid();
  // The repair grid's row header and shown columns in pixels at the
  // window's present scale.
  struct RepairGridWidths {
    int fixed, name, amount;
  };
  RepairGridWidths repairGridWidths() const;

  std::unique_ptr<platform::forms::Form> form_;
  PurchaseModel model_;
  PurchaseWindows windows_;
  StockRecord record_;
  PurchaseView* view_ = nullptr;
  common::Frame* frame_ = nullptr;
  QTableView* repairGrid_ = nullptr;
  RegFrame* regFrame_ = nullptr;
};

// The program: the screen's start, then the event loop.
int runPurchase(int argc, char** argv);

}  // namespace purchase
