#pragma once
// What every ledger screen shares around its two modes: new (1) while the
// code box holds a code without a row, change (5) while a stored row is
// shown; the title colour, the delete question and the delete that go with
// them.
#include <QString>

#include <functional>
#include <optional>

#include "platform/dbrecordset.h"

namespace platform {
class DbError;
}

namespace ledgers {

enum class LedgerMode { New = 1, Change = 5 };

// The title's colour in a mode: `Master_Color` in change mode; nothing (the
// design colour) in new mode or when the setting holds no colour.
std::optional<qint64> titleColour(LedgerMode mode);

// What leaving the code box came to: the code as on entry, another code, or
// no answer from the database.
enum class CodeLookup { Same, Changed, Failed };

// The lookup on leaving the code box: the rows `find` reads for `code`. When
// the database cannot answer (another program holds the file), its box is
// shown and `code` gets back `shownCode`, the code of what the boxes show:
// code, boxes and mode then still belong to one row, and neither F12 nor F9
// reaches the typed code's row with another row on the screen. No rows then.
std::optional<platform::Recordset> lookUpCode(const std::function<platform::Recordset()>& find, QString& code,
                                              const QString& shownCode);

// A row picked from a list read at the last clearing, read again by `find`:
// another program may have changed it since (the boxes then take what is
// stored now) or deleted it (told as deleted). Nothing when the read failed
// or the row is gone, its box titled "MSFlexGrid1_Click ﾌﾟﾛｼｰｼﾞｬｰ" shown; the
// screen then keeps the code, boxes and mode it shows, so that neither F12
// nor F9 reaches the picked row with another row's boxes on the screen.
std::optional<platform::Recordset> readPicked(const std::function<platform::Recordset()>& find);

// An amount box's text as the boxes compare it: the number as plain digits
// however it is written ("12,000", "12000"; blank as "0"), a text that is no
// number as it is.
QString comparableAmount(const QString& text);

// "選択データを削除しますか？", Yes and No, titled "削除確認": true for Yes.
bool confirmDelete();

// 削除_Click's statement: the row of `code` deleted from `table`. A row
// already gone (another program deleted it) is said so and counts as
// deleted. False when the delete failed (its procedure box shown).
bool deleteRow(const QString& table, const QString& code);

// 保存_Click's failure: its box. A row that another program deleted since it
// was shown turns the screen to new mode, the boxes as typed, so that the
// next save stores the row again (in change mode every save would fail so).
// The mode after it.
LedgerMode saveFailed(LedgerMode mode, const platform::DbError& e);

// 保存_Click's refusals before anything is written, each naming the box that
// takes the focus back (focus(); "" when nothing was refused).
class SaveRefusal {
 public:
  void clear() { focus_.clear(); }
  // A blank box: `message` shown; true when refused.
  bool blank(const QString& text, const QString& message, const QString& box);
  // The code box "Text1" left blank.
  bool blankCode(const QString& code);
  // An amount box holding a text that is no number ("数値を入力してください。"),
  // or an amount beyond the range (its message shown by the range check), is
  // refused, never stored as something else (the box keeps such a text as
  // typed, while 0 would be stored); true when refused. A blank box is 0.
  bool notAnAmountToStore(const QString& amount, const QString& box);
  const QString& focus() const { return focus_; }

 private:
  QString focus_;
};

}  // namespace ledgers
