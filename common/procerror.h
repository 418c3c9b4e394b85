#pragma once
// The one box a procedure shows when it traps an error: the error number, a
// carriage return and the description, OK only, no icon unless the
// procedure asks for one (a platform::mb icon), titled with the
// procedure's name and " ﾌﾟﾛｼｰｼﾞｬｰ". The procedure then returns and its
// caller goes on. Database errors show their number and the system's own
// Japanese description (platform::dbErrorText), never the engine's text.
#include <QString>

#include <exception>
#include <vector>

namespace common {

void showProcedureError(const QString& procedure, int number, const QString& description, int icon = 0);
// The same for a caught error: a DbError's number and description; 6
// "オーバーフローしました。" for a number that does not fit; 7 for memory
// that ran out; 11 for a division by zero (common::DivisionByZero); 5 and a
// system error in the system's words (ioErrorText); 5 and the error's own
// text for a failure the system words in Japanese; 5 and "プログラム内部の
// エラーが発生しました。" for anything else, which only a fault of the
// program throws (a logic error, an English text).
void showProcedureError(const QString& procedure, const std::exception& e, int icon = 0);
// The same with the subject of the failure before the number ("<subject>
// <number>": the settings reader's box names its key so, setup its step).
void showProcedureError(const QString& procedure, const QString& subject, const std::exception& e);
void showProcedureError(const QString& procedure, const QString& subject, int number, const QString& description,
                        int icon = 0);

// The number and description the box shows for `e`.
int errorNumber(const std::exception& e);
QString errorDescription(const std::exception& e);

// Makes the form builder's event bindings (platform/forms_events.h) show
// this box for an error a handler throws. The application object and every
// screen frame install it; installing again changes nothing.
void installProcedureBox();

// The failures told while a key runs (or a screen's start), so that one
// cause is told once: every box above, and the save's fixed messages, note
// their number. Once a box of the key has told a failure of the whole
// database (platform::databaseWide: a full disk, a read-only database), the
// key's later boxes are skipped: their failures follow from it. The key's
// commit failing for a cause told already is not told either.
//
//   common::ToldFailures boxes;
//   try { work(); group.commit(); }
//   catch (const platform::DbError& e) { if (!boxes.told(e.number())) showSaveError(...); }
class ToldFailures {
 public:
  ToldFailures();
  ~ToldFailures();
  ToldFailures(const ToldFailures&) = delete;
  ToldFailures& operator=(const ToldFailures&) = delete;
  // `number` has been told, or a failure of the whole database has.
  bool told(int number) const;
  // Some failure has been told since this began.
  bool any() const { return !numbers_.empty(); }
  // A failure the user has just been told of (for a box of its own).
  static void note(int number);
  // Inside a key that has told a failure of the whole database.
  static bool afterDatabaseFailure();

 private:
  // A failure of the whole database is among the numbers told.
  bool databaseFailed() const;

  std::vector<int> numbers_;
  ToldFailures* outer_;
};

// The fixed messages a save shows for the database's error numbers (3022
// "登録済みデータです", ...); empty for a number without one.
QString saveErrorMessage(int number);
// A failed save: its fixed message, or else the procedure box of 保存_Click.
void showSaveError(int number, const QString& description);

}  // namespace common
