#pragma once
// The life of the slip on a slip screen: a new slip, loading a saved one,
// copying it as a new one, saving and deleting. The estimate, sale and
// new-car screens run the same code on their own family of tables.
//
//   SlipLifecycle slip(estimateFamily());
//   slip.New_p();                        // screen start: a new slip, mode 1
//   slip.record().setField("t3_9", "カローラ");
//   switch (slip.save()) { ... }         // F12
//   slip.load("000007");                 // F3, with the number the list window gave
//   slip.copyAsNew();                    // double-click on the title
//   slip.deleteSlip();                   // F9
//
// Every change that touches more than one row or table (a new slip, a load,
// a save with its counter, a delete, a copy as new) runs in one transaction:
// a failure rolls it back and shows one message, so no saved slip is ever
// lost or half-written. The numbers come from the family's counter in the
// settings table (the NEXT number, plain decimal text), shown with at least
// six digits.
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "platform/db.h"
#include "slips/slipfamily.h"
#include "slips/slipworkrecord.h"

namespace slips {

// SlipMode: 1 a new slip on the screen, 5 a saved slip loaded for editing.
enum class SlipMode { New = 1, Edit = 5 };

// The slip's picture, as the screen that shows it handles it (SlipPicture).
struct SlipPictureSteps {
  // The staged picture copied into the picture folder, inside the save's
  // transaction before it commits: a failed copy (SlipPictureError) fails
  // the save, so no slip is stored naming a missing file.
  std::function<void()> copy;
  std::function<void()> save;     // the save's picture step, after the slip is stored
  // The save failed on the picture (copy above): a picture gone from both
  // folders is no longer named by the slip.
  std::function<void()> failed;
  std::function<void()> newSlip;  // a new slip forgets the file chosen for the last one
  // The new slip is to be stored under this number (the one shown, or the
  // next free one the save gave it): the picture chosen under another
  // number follows.
  std::function<void(const QString&)> follow;
  // Before a key that writes: what takes the picture back to where it was,
  // should the key's commit fail (a picture that followed a renumber goes
  // back under the number the slip is put back to).
  std::function<std::function<void()>()> keep;
};

// A kind's own step of the save (the sale's write-back to stock). The save
// calls `prepare` once its checks have passed and before anything is
// written; it may ask the user, and gives the write to run (empty: nothing
// to write). That write runs inside the save's transaction, after the slip
// and its lines are stored: whatever it throws rolls the whole save back.
using SlipSaveWrite = std::function<void(platform::Database& db)>;
using SlipAfterSave = std::function<SlipSaveWrite(const SlipWorkRecord& record)>;

enum class SaveResult {
  Saved,          // stored; a new slip is on the screen
  Locked,         // the slip is older than a year: nothing done
  WriteFailed,    // Writ_p failed (its box was shown): nothing stored
  NoVehicleName,  // "車名を入力してください。" shown; the caret belongs in Text3(9)
  AmountBeyondRange,  // the range message shown; the caret belongs in amountBeyondRange()
  NumberTaken,    // the collision message shown; the slip moved on to the first free number
                  // (the counter at least as far), nothing stored
  Failed,         // a database error, its mapped message shown; everything as before
};

class SlipLifecycle {
 public:
  explicit SlipLifecycle(const SlipFamily& family);

  SlipWorkRecord& record() { return record_; }
  const SlipWorkRecord& record() const { return record_; }
  const SlipFamily& family() const { return record_.family(); }

  SlipMode mode() const { return mode_; }
  // WriB, DTPicker1 and Combo5 are enabled (false for a loaded slip older
  // than 365 days).
  bool saveEnabled() const { return saveEnabled_; }
  // Frame1 light yellow: the slip has its own tax row (tax_op2, key l70).
  bool taxRowMarked() const { return taxRowMarked_; }
  // Frame1 shows light yellow. It follows the tax row, except that a kind
  // whose loaded slips mark the frame keeps it marked from the load, with or
  // without a row, until a new slip or the tax window's import; its copy as
  // a new record keeps the colour too.
  bool taxFrameMarked() const { return taxFrameMarked_; }
  // The tax frame imported the slip's tax row (true) or found none (false).
  void setTaxRowMarked(bool marked);
  // A take-over put a new slip on the work row: its mode.
  void setMode(SlipMode mode);
  // The mode, the save state and the tax marks, to put back when a key's
  // writes were undone.
  struct State {
    SlipMode mode;
    bool saveEnabled, taxRowMarked, taxFrameMarked, unmade;
    QStringList heldAmounts;
  };
  State state() const { return {mode_, saveEnabled_, taxRowMarked_, taxFrameMarked_, unmade_, heldAmounts_}; }
  void restoreState(const State& state);
  // Told whenever the mode, the save state or the tax-row mark changed: the
  // slip's state lives here only, and the window follows it by this notice.
  void setStateListener(std::function<void()> listener) { stateListener_ = std::move(listener); }
  // Label68: the full path of a picture file picked for this slip and not
  // yet saved.
  void setPictureSteps(SlipPictureSteps steps) { pictureSteps_ = std::move(steps); }
  // What puts the picture back after a failed key (SlipPictureSteps::keep).
  std::function<void()> keptPicture() const { return pictureSteps_.keep ? pictureSteps_.keep() : nullptr; }
  // The kind's step of the save, run in its transaction (SlipAfterSave).
  void setAfterSave(SlipAfterSave step) { afterSave_ = std::move(step); }
  // The file chosen for the slip on the screen no longer belongs to it.
  void forgetPickedPicture() {
    if (pictureSteps_.newSlip) pictureSteps_.newSlip();
  }

  // ---- the routines of the screens ----
  // A new slip: empties the work lines, Makep, removes a tax row left under
  // the new number by a slip that was never saved, DisP, enables saving,
  // the instalment flag from ini Syokiti_Kappu, the totals with the fees the
  // slip starts with, mode 1. The counter is not moved. Errors: the
  // "New_p ﾌﾟﾛｼｰｼﾞｬｰ" (or Makep's) box; the work tables, the fields and the
  // mode stay as they were.
  void New_p();
  // A screen whose start could not make its new slip (a full disk) has no
  // slip of its own: at the next leave the new slip is made, with what was
  // typed since the start on it. False while it still cannot be made (its
  // box was shown).
  bool makeUnmadeSlip();
  bool unmade() const { return unmade_; }
  // What a new slip starts with: its number, date and defaults (the tax rate
  // of an ordinary vehicle, as the new slip has no vehicle type yet, the
  // Syokiti_ settings), read before any work table is written, so that a
  // default refused is told while the other programs may still write.
  struct NewSlipStart;
  // Reads `start`. Errors: "Makep ﾌﾟﾛｼｰｼﾞｬｰ", false.
  bool readNewSlip(NewSlipStart& start);
  // The work row of a new slip with what `start` read. Errors: "Makep
  // ﾌﾟﾛｼｰｼﾞｬｰ", false.
  bool Makep(const NewSlipStart& start);
  // What the start runs first on the work row: the query that reads it and
  // the statement that writes a new slip into it, given the work table's
  // columns in table order (so that they may be compiled ahead).
  static QStringList newSlipStatements(const SlipFamily& family, const QStringList& slipColumns);
  // Loads saved slip `number` into the work tables and shows it, mode 5.
  // `source`: the saved tables to load from (the sale loads estimates too);
  // the family's own by default; `stillOffered`: a condition the source
  // slip must meet (the take-over's list rule), none by default. A slip
  // gone or no longer offered is told as missing (3021). Errors: "Mend_p
  // ﾌﾟﾛｼｰｼﾞｬｰ", the work tables as before, false.
  bool Mend_p(const QString& number, const SlipTables* source = nullptr, const QString& stillOffered = {});
  // A saved slip of the family has this number. Throws DbError.
  bool Den_Find_p(const QString& number) const;
  // Deletes saved slip Label999 with its lines, in one transaction (its tax
  // row stays). Errors: the statement's message, then "U_Del_p ﾌﾟﾛｼｰｼﾞｬｰ",
  // nothing deleted, false.
  bool U_Del_p();

  // ---- the buttons ----
  // MedB_Click after the list window returned `pickedNumber` ("" when none):
  // asks "伝票を読み込みますか？", loads, then the one-year rule. True when loaded.
  bool load(const QString& pickedNumber);
  // The same in two steps: the question ("" or No: false), then the load.
  bool askToLoad(const QString& pickedNumber);
  bool loadAsked(const QString& pickedNumber);
  // The take-over of a slip of another kind under its own number (the
  // family's takeOverSource; the sale's 見積呼出) after the list window
  // returned `pickedNumber`: only on a new slip; asks "伝票を読み込みますか？",
  // and when a saved slip of this kind already has the number whether to
  // replace it; loads it, mode 5, editable whatever its date. A slip gone,
  // or no longer one the list offers (an estimate a sale closed meanwhile),
  // is told as missing and nothing changes. Texts longer than this kind's
  // boxes or columns take are cut and the user is told once. The counter
  // and the source stay as they are. True when taken over.
  bool takeOver(const QString& pickedNumber);
  // Label1_DblClick: only for a loaded slip that may be saved; asks, then the
  // work copy takes the counter's number (lines and its tax row too), mode 1.
  bool copyAsNew();
  // CopyB_Click (also F2) of a kind with a copy key: refused in mode 1;
  // warns that the tax details are not copied, asks, then the work record
  // takes the counter's number (den_no, and sden_no when the kind keeps
  // one); the work lines keep the loaded number until the save stamps them;
  // the tax row is copied as the copy's own. Mode 1. True when copied.
  bool CopyB_Click();
  // The same in two steps: the refusal or the questions, then the copy.
  bool askToCopy();
  bool copyAsked();
  // 保存_Click (also F12).
  SaveResult save();
  // The first amount box (its control) holding an amount beyond the range
  // that the slip did not hold when it came onto the screen (loaded, taken
  // over or new, and kept by a copy as new); "" when there is none. Such an
  // amount was typed now, and the save refuses it; one kept from older data
  // is stored as it was. The boxes typed only, of the amount engine or not:
  // the labels, the boxes the calculations write their results into
  // (isResultBox) and the months, distances and mileages shown alike
  // (heldToAmountRange) are not looked at.
  QString amountBeyondRange() const;
  // DelB_Click (also F9): only in mode 5; asks, deletes, New_p. True when
  // deleted; a failed delete (its boxes shown) keeps the loaded slip, mode 5.
  bool deleteSlip();
  // The same in two steps: the question, then the delete.
  bool askToDelete();
  bool deleteAsked();
  // The screen ends: the three work tables are emptied.
  void emptyWorkTables();

  // The tax row of `fromKey` copied under slip number `number`, inside the
  // caller's transaction. Gives the key the slip then uses: `number`, or
  // `fromKey` when there is nothing to copy or a saved slip already owns a
  // row under `number`. With TaxDetails::Left the row under `number` is an
  // empty one. Throws DbError.
  enum class TaxDetails { Copied, Left };
  QString copyTaxRow(const QString& fromKey, const QString& number, TaxDetails details = TaxDetails::Copied);

  // A slip dated `slipDate` is older than a year on `today` (more than 365 days).
  static bool olderThanAYear(const QDate& slipDate, const QDate& today);

  // A slip of another kind taken over may hold texts longer than this kind's
  // boxes take (the estimate keeps a trade-in year of 28 bytes, the sale 12;
  // a record written by hand any length): each is cut and written back, so
  // the row holds what the screen shows, and the user is told once.
  void fitTextsToOwnBoxes();

 private:
  void applyYearRule();
  // The amounts of the slip that has just come onto the screen, as what it holds.
  void holdAmounts();
  void showNewSlipTotals();
  void reopenAfterFailure();
  void markTaxRow();
  void savePicture();
  SaveResult renumberCollision(const QString& number);
  // A new slip cannot be stored under `number`: a saved slip of a kind
  // numbered from the same counter has it, or the slip's tax row cannot
  // become its own under it.
  bool numberTaken(const QString& number);
  QString firstFreeNumber(const QString& taken);
  void moveOwnTaxRow(const QString& from, const QString& to);
  void adoptTaxRow(const QString& number);
  bool storeSlip(const QString& number, const SlipSaveWrite& kindWrite);
  void keepClosedMark(const QString& number);
  void storeWorkCopy(const QString& number);
  void deleteSaved(const QString& number, int* failedStep);

  struct NewSlipColumns;
  NewSlipColumns& newSlipColumns();

  SlipWorkRecord record_;
  std::shared_ptr<NewSlipColumns> newSlipColumns_;  // made at the first new slip
  // Tells the listener once, when the outermost operation ends, if the
  // state changed during it.
  class StateNotice {
   public:
    explicit StateNotice(SlipLifecycle& slip);
    ~StateNotice();

   private:
    SlipLifecycle& slip_;
    SlipMode mode_;
    bool saveEnabled_;
    bool taxRowMarked_;
    bool taxFrameMarked_;
  };

  SlipMode mode_ = SlipMode::New;
  bool saveEnabled_ = true;
  bool taxRowMarked_ = false;
  bool taxFrameMarked_ = false;
  bool unmade_ = false;
  // holdAmounts(): the typed amounts' texts, in the order of the kind's typed amounts.
  QStringList heldAmounts_;
  SlipWorkRecord::Shown unmadeShown_;  // the fields when the start failed
  int operations_ = 0;
  std::function<void()> stateListener_;
  SlipPictureSteps pictureSteps_;
  SlipAfterSave afterSave_;
};

}  // namespace slips
