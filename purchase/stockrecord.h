#pragma once
// The life of the stock record on the purchase screen: a new record with its
// defaults, loading a stored stock car (F3), showing it, deleting it (F9),
// the picture (F2) and the files its window added, the save into zaiko, car,
// zai_op and kobutu (F12), the repair lines of the work table zai_t_op, and
// the caption labels that open the lookup window. Works on the main database
// common::MainDb().
//
//   StockRecord record(model, windows);
//   record.Siire_New_p();        // mode 1, the next stock number
//   record.Bpre_Click();         // save, then a new record
#include <QString>

#include <functional>
#include <utility>
#include <vector>

#include "platform/db.h"
#include "purchase/carpictures.h"
#include "purchase/picturewindow.h"
#include "purchase/purchasemodel.h"
#include "purchase/stocktables.h"

namespace purchase {

// The windows the record opens; tests put answering stand-ins here.
struct PurchaseWindows {
  std::function<void()> lookup;    // 窓, modally, on pickers::pickContext()
  std::function<void()> pictures;  // prin, modally
};

// One repair line as the grid shows it.
struct RepairLine {
  qint64 id = 0;
  QString na;
  QString kin;  // the stored number as plain digits
};

enum class SaveResult {
  Saved,
  NoCarName,        // "車名を入力してください。"
  NoChassisNumber,  // "車台番号を入力してください。"
  NoPurchaseDate,   // the purchase date box was emptied
  NumberInUse,      // the counter moved on, the new number shown, nothing saved
  AmountBeyondRange,  // the range message; the model names the box (amountBeyondRange)
  Failed,           // the step's message shown; nothing saved
};

class StockRecord {
 public:
  StockRecord(PurchaseModel& model, PurchaseWindows& windows, const StockTables& tables = stockTables());

  // --- lifecycle ---
  void Siire_New_p();
  // F3: true when a car was loaded or a new record started (focus Text1(1)).
  bool BMed_Click();
  void Siire_DisP(const QString& number);
  // F9: true when the car was marked deleted.
  bool BDel_Click();
  void BPrin_Click();
  void Pic_Mend_p();
  // What the picture window exchanges with the record: the number and the
  // picture labels, and the files it adds and deletes.
  PictureWindowHost pictureHost();
  // The stored picture file of the record ("" for none); Image1 holds it.
  QString picturePath() const { return model_.text(QStringLiteral("Image1")); }

  // --- save ---
  SaveResult Bpre_Click();

  // --- repair lines ---
  void Form_Setp();
  void Syuuri_Sum_p();
  void Command1_Click();
  void MSFlexGrid1_Click(int row);
  void Command2_Click();
  const std::vector<RepairLine>& lines() const { return lines_; }
  // The lines of the record as they were before a key whose writes the
  // database undid: the work table holds them again.
  void restoreLines(std::vector<RepairLine> lines) { lines_ = std::move(lines); }

  // --- lookup captions; each returns the box that takes the focus ("" none) ---
  QString Label6_Click();
  QString Label14_Click();
  QString Label28_Click();

  // The work table emptied (the screen's start).
  void emptyWorkTable();

 private:
  void readLines();
  std::vector<RepairLine> workLines() const;
  void clearFields();
  struct StoredCar {
    platform::Recordset stock;
    std::vector<RepairLine> lines;
    platform::Recordset vehicle;  // at its end when the car has no vehicle row
  };
  StoredCar readCar(const QString& number);
  void showStock(const platform::Recordset& stock);
  void clearCertificate();
  void clearSelection();
  void rememberAxleWeights();
  QString lookup(const QString& mode);
  // A name picked from a ledger into `box`, as far as the box takes it; a cut is told.
  void takePicked(const QString& box, const QString& picked);
  void picturesFollow();

  PurchaseModel& model_;
  PurchaseWindows& windows_;
  const StockTables& tables_;
  std::vector<RepairLine> lines_;
  AddedPictures addedPictures_;
};

// The stock number's text: at least six digits.
QString stockNumberText(const common::Number& counter);

}  // namespace purchase
