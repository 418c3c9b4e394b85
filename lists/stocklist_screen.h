#pragma once
// The stock list program `stocklist`: its window on the list programs'
// frame, bound to the model.
#include <functional>

#include "lists/listwindow.h"
#include "lists/stocklist.h"

namespace lists {

inline const QString kStockListProgram = QStringLiteral("stocklist");

class StockListScreen : public ListWindow {
 public:
  StockListScreen();

  // The start: frame checks and database, the default list, Label10, the
  // snapshot and the stored size. False when the program has ended.
  bool start();

  StockList& model() { return model_; }
  // F4 and 印刷: the print choice of the stock reports.
  std::function<void()> openPrintChoice;

 private:
  void bind();
  void bindPriceBoxes();
  bool ownKey(int keyCode) override;
  void chooseSearch(StockSearch search);
  void showBoxes();
  void pickRow(int row);

  StockList model_;
};

int runStockList(int argc, char** argv);

}  // namespace lists
