#pragma once
// A kind of slip (estimate, sale, new-car record) as the slip engine and the
// generic slip window read it. The three slip screens run one engine and one
// window; everything that differs between them is in their descriptor here:
// tables, slip-date column, number counter, amount variant, byte limits and
// focus-chain differences, the steps of the start, the order of the section
// writers, the pick-up host, the picture variant, the frames the take-overs
// are bound to, and which keys the screen answers. A kind's own library adds
// its control table and its own sections (its print, its check boxes).
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include "common/bytelimit.h"
#include "pickers/host.h"
#include "slips/slippicture.h"
#include "slips/slipsection.h"
#include "slips/slipvariant.h"

namespace slips {

enum class SlipKind { Estimate = 1, Sale = 2, NewCar = 4 };

// The slip table and its two option-line tables (accessories, special
// equipment) of one kind: either the saved ones or the work ones.
struct SlipTables {
  QString slip;
  QString op1;  // accessory lines
  QString op2;  // special-equipment lines
};

// The frames (and the label) of the kind's control table that the window
// binds the take-overs, the tax frame and the option window to. Empty: the
// screen has no such click.
struct SlipFrames {
  QString customer;  // 得意先: the customer take-over (Frame13_MouseUp)
  QString vehicle;   // 車両情報: stock car or new-car record (Frame8_MouseUp)
  QString tradeIn;   // 下取明細: the trade-in take-over (Frame7_MouseUp)
  QString staff;     // 担当者: the staff pick, on the press (Frame5_MouseDown)
  QString insurer;   // 保険会社: the insurer pick (Label87_Click)
  QString taxes;     // 税金・保険・等: the taxes and insurance window (Frame1_MouseUp)
  QString options;   // 付属品・特別仕様: the option-line window (Op_Show_p)
  // Sections that show what the slip holds and take no input.
  QStringList readOnly;
  // A label whose click turns off every option of a group (the sale's
  // 手形振出人 over the issuer options), and that group's column.
  QString optionsOff;
  QString optionsOffColumn;
};

// A slip of another kind that this kind takes over under its own number
// (the sale's 見積呼出 takes an open estimate). Empty listMode: none.
struct SlipTakeOverSource {
  QString button;     // the button of the control table that starts it
  QString listMode;   // Win_Mode of the slip list that offers them
  SlipTables tables;  // the saved tables it is read from
  QString numberBox;  // the box that shows the number taken over
  // The list's condition on the slips it offers: a slip picked is taken
  // only while it still meets it. Empty: any slip of that number.
  QString stillOffered;
};

// How a text longer than its box's byte limit is cut when the box is left.
using common::CutRule;

// A step of the focus chain where a kind's screen differs from the chain of
// the estimate's design (around the sections it keeps disabled): `keys`
// typed into `box` send the focus to `target`; the box itself keeps it.
struct FocusMove {
  enum Keys { Up, DownAndEnter };
  QString box;
  Keys keys;
  QString target;
};

// What the print key and the print button do.
enum class SlipPrint {
  None,           // no print: the button is hidden and F4 does nothing
  SheetOfButton,  // the estimate: the sheet of the mouse button, F4 the left one
  OneSheet,       // one sheet (the sale's order sheet), on the button's click and F4
};

struct SlipFamily {
  SlipKind kind;
  QString programKey;     // "estimate", "salesorder", "newcarentry"
  QString title;          // caption of the window and of Label1
  SlipTables saved;       // mitumori / tyumon / sinsya and their lines
  SlipTables work;        // mit_tmp / tyu_tmp / sin_tmp and their work lines
  QString dateColumn;     // the slip date shown in DTPicker1: mdate / date / sdate
  common::IniKey counterKey;  // the NEXT number: System_DenNo / Sinsya_SDenNo
  SlipVariant amounts;    // where the amounts differ
  // A new slip also carries its own number in sden_no (the new-car record).
  bool newSlipSetsSdenNo = false;
  // A new slip takes the ini value Syokiti_KyokuGaku into yobo3 (the sale).
  bool newSlipSetsCreditLimit = false;
  // A loaded slip older than a year is read-only (not the new-car record).
  bool readOnlyAfterAYear = true;
  // The saved tables of every kind whose numbers come from the same counter;
  // a tax row under a number belongs to a saved slip of one of them.
  QStringList savedSlipsSharingNumbers;
  // The section writers of a full write (Writ_p), in their order.
  std::vector<Section> writeOrder;

  // ---- the boxes ----
  // Byte limit of the trade-in's first registration and appraisal number.
  int tradeInYearBytes = 28;
  // Where Down and Enter go from the trade-in's recycling deposit.
  QString afterTradeIn;
  // The boxes of Text12, in the order the focus runs through them.
  QList<int> text12Boxes;
  // The required-documents and payment check boxes Check1(1..9).
  bool checkBoxes = true;
  // The cut rule of the byte limits in the upper sections (customer,
  // vehicle, used car, the free amount line) and in the lower ones
  // (trade-in, fee names, insurer and staff).
  CutRule upperCut = CutRule::HalfLimitInCharacters;
  CutRule lowerCut = CutRule::LongestThatFits;
  // An amount box entered shows a number plain; an empty box stays empty
  // and a text that is no number stays as it is (otherwise both show 0).
  bool entryShowsOnlyNumbersPlain = false;
  // The kind's own steps of the focus chain.
  std::vector<FocusMove> focusMoves;

  // ---- the rate ----
  // The vehicle kind the rate is chosen by for a type other than the
  // welfare vehicle (the rate treats every kind but 2 alike).
  int ordinaryTaxKind = 1;
  // Leaving the slip date calculates the totals before the full write and
  // writes the head once more after it.
  bool dateLeaveCalculatesTotals = false;
  // Leaving these date pickers writes this section at once.
  QStringList pickersWritingAtOnce;
  Section pickersWrite = Section::None;

  // ---- the start ----
  // The weight-tax ledger is appended to Combo3's list at start.
  bool weightTaxLedger = true;
  // The start marks ini System_System_no1 "-99" (an update of a present row).
  bool marksSystemNo1 = true;

  // ---- the window ----
  // Where the caret goes after a load or a delete (Focus_p); empty: the
  // customer's boxes.
  QString focusBox;
  // The pick-up windows' view of the screen.
  pickers::HostProfile (*pickHost)() = nullptr;
  // Win_Mode of the slip list that F3 opens.
  QString slipListMode;
  SlipPictureVariant picture = picturevariant::Estimate;
  SlipFrames frames;
  SlipPrint print = SlipPrint::None;
  SlipTakeOverSource takeOverSource;
  // F2 copies the loaded slip as a new one (the double-click on the title
  // does it on the other screens).
  bool copyKey = false;
  // The option grids get their column widths on every resize, not only
  // while the accessory grid is visible.
  bool gridColumnsAlways = false;
  // A loaded slip shows the tax frame light yellow whether or not it has a
  // tax row (the new-car record's mode display).
  bool loadedMarksTaxFrame = false;

  // The kind writes this section (its writeOrder holds it).
  bool has(Section section) const;
};

const SlipFamily& estimateFamily();
const SlipFamily& saleFamily();
const SlipFamily& newCarFamily();
// The kind of a program key; nullptr for any other key.
const SlipFamily* familyOfProgram(const QString& programKey);

}  // namespace slips
