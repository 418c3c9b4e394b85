#pragma once
// The register list program `usedgoods`: its window on the list programs'
// frame, bound to the model.
#include <functional>

#include "lists/listwindow.h"
#include "lists/usedgoods.h"

namespace lists {

inline const QString kUsedGoodsProgram = QStringLiteral("usedgoods");

class UsedGoodsScreen : public ListWindow {
 public:
  UsedGoodsScreen();

  // The start: frame checks and databases, the start mode listed, the
  // snapshot and the stored size. False when the program has ended.
  bool start();

  UsedGoodsList& model() { return model_; }
  // The entry window on the register row numbered `number`, modal.
  std::function<void(const QString& number)> openEntry;
  // The register report of one year, all rows or those not deleted.
  std::function<void(const UsedGoodsList::PrintYear& year, bool allRows)> openReport;

 private:
  bool ownKey(int keyCode) override;
  void showMode();
  int yearsBack() const;

  UsedGoodsList model_;
};

int runUsedGoods(int argc, char** argv);

}  // namespace lists
