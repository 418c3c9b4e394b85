#pragma once
// The tax and insurance ledger `ledger_taxins`: its window, the frame, the
// preset model and the thin view that binds them, the start and the program.
#include <QObject>

#include <functional>
#include <memory>

#include "common/frame.h"
#include "ledgers/taxpreset.h"
#include "platform/forms.h"

class QTableView;

namespace ledgers {

inline const QString kTaxInsProgram = QStringLiteral("ledger_taxins");

class TaxInsScreen : public QObject {
  Q_OBJECT
 public:
  TaxInsScreen();
  ~TaxInsScreen() override;

  // The start: frame checks and database, the list, Com1's list, the
  // snapshot and the stored size. False when the program has ended.
  bool start();

  platform::forms::Form& form() { return *form_; }
  TaxPresetLedger& model() { return model_; }
  common::Frame& frame() { return *frame_; }
  QTableView* list() const { return list_; }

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
  void checkCodeInPlace();
  void collect();
  void showBoxes();
  void showWeightTaxList();
  void showMode();
  void showList();
  void setListColumns();
  void focus(const QString& box);

  TaxPresetLedger model_;
  std::unique_ptr<platform::forms::Form> form_;
  common::Frame* frame_ = nullptr;
  QTableView* list_ = nullptr;
  bool cleared_ = false;
};

int runTaxIns(int argc, char** argv);

}  // namespace ledgers
