#pragma once
// The accessory and special-equipment lines of the slip on a slip screen
// (付属品・特別仕様): counted and totalled from the two option work tables
// into the work record, edited through the op window, and their sum carried
// into the amount box Text5(4).
//
//   SlipOptions options(slip.record(), windows);
//   options.Op_DisP();        // counts, totals, the lines for the two grids
//   options.Op_Show_p();      // the op window, then Text5(4) and the totals
#include <QString>
#include <QVariant>

#include <array>
#include <vector>

#include "slips/sliptakeoverwindows.h"
#include "slips/slipworkrecord.h"

namespace slips {

// One line as the grid shows it.
struct SlipOptionLine {
  qint64 id = 0;
  QString na;
  QString kin;  // plain digits as stored; "" for Null
};

class SlipOptions {
 public:
  static constexpr int kAccessories = 0, kSpecialSpecs = 1;

  SlipOptions(SlipWorkRecord& record, const SlipPickWindows& windows);

  // A click on the option frame or a grid: the op window, then Op_DisP,
  // Text5(4) := both totals ("#,###", empty for 0), the recalculation and
  // the amount section written. Errors: the "Op_Show_p ﾌﾟﾛｼｰｼﾞｬｰ" box.
  void Op_Show_p();
  // Op1_Sum_p and Op2_Sum_p. Errors: the "Op_DisP ﾌﾟﾛｼｰｼﾞｬｰ" box; the lists
  // not reached keep what they held.
  void Op_DisP();
  // One list: its lines read again (ordered by id), Label71 / Label72 := the
  // total and Label75 / Label76 := the count ("0" / "0" without lines), both
  // into the work record. Throws DbError.
  void Op1_Sum_p() { sum(kAccessories); }
  void Op2_Sum_p() { sum(kSpecialSpecs); }

  // The grids bound again: both lists' lines read without counting or
  // writing (after the work tables were refilled). Errors: the
  // "Op_DisP ﾌﾟﾛｼｰｼﾞｬｰ" box.
  void rebindLines();

  // The lines of list 0 (accessories) or 1 (special equipment) as last read.
  const std::vector<SlipOptionLine>& lines(int list) const { return lines_[size_t(list)]; }

 private:
  struct ListNames {
    QString total;  // l71_kin / l72_kin (Label71 / Label72)
    QString count;  // l71_suu / l72_suu (Label75 / Label76)
  };
  static ListNames namesOf(int list);
  QString tableOf(int list) const;
  void sum(int list);
  std::vector<SlipOptionLine> readLines(int list) const;

  SlipWorkRecord& record_;
  const SlipPickWindows& windows_;
  std::array<std::vector<SlipOptionLine>, 2> lines_;
  // Each list's statements, made once: every key reads and totals both lists.
  struct ListStatements {
    QString lines;  // its lines: id, na, kin
    QString total;  // the sum of their amounts
  };
  std::array<ListStatements, 2> statements_;
};

}  // namespace slips
