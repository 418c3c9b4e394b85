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
// "オーバーフローしました。" for a number that does not fit; 5 and the error's
// own text for anything else.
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

// The failures told while a key runs, so that a cause one of its steps has
// told already is not told a second time: one box per key for one cause.
// Every box above, and the save's fixed messages, note their number; inside
// a key, the boxes above skip a failure of the whole database
// (platform::databaseWide: a full disk, a read-only database) told already,
// and the key's commit failing for a cause told already is not told.
//
//   common::ToldFailures told;
//   try { work(); group.commit(); }
//   catch (const platform::DbError& e) { if (!told.contains(e.number())) showSaveError(...); }
class ToldFailures {
 public:
  ToldFailures();
  ~ToldFailures();
  ToldFailures(const ToldFailures&) = delete;
  ToldFailures& operator=(const ToldFailures&) = delete;
  bool contains(int number) const;
  // A failure the user has just been told of (for a box of its own).
  static void note(int number);
  // Inside a key, a failure of the whole database told already.
  static bool toldInThisKey(int number);

 private:
  std::vector<int> numbers_;
  ToldFailures* outer_;
};

// The fixed messages a save shows for the database's error numbers (3022
// "登録済みデータです", ...); empty for a number without one.
QString saveErrorMessage(int number);
// A failed save: its fixed message, or else the procedure box of 保存_Click.
void showSaveError(int number, const QString& description);

}  // namespace common
