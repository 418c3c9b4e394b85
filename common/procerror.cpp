/*
 * Turns caught exceptions into the number and Japanese description of a procedure box, and keeps a
 * stack of ToldFailures scopes so each failure is boxed once per key. reportOf picks the number
 * from the exception's dynamic type, checking the types in a fixed order. Each show function first
 * asks the innermost scope whether a database-wide failure was told. If none was, it notes the
 * number in every open scope and shows the box. showSaveError uses a fixed message for the listed
 * save numbers and otherwise falls back to the 保存_Click box.
 */
#include "common/procerror.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <system_error>

#include "common/values.h"
#include "platform/dberror.h"
#include "platform/forms_events.h"
#include "platform/ioerror.h"
#include "platform/msgbox.h"

namespace common {
namespace {

constexpr int kUnnamedError = 5;
constexpr int kOverflow = 6;
constexpr int kOutOfMemory = 7;
constexpr int kDivisionByZero = 11;

// Kana, kanji and full-width forms: the system words its own texts in
// Japanese, so a text without them is the English of a library or of a
// check meant for the developer.
bool inJapanese(const QString& text) {
  // The ranges are the Unicode blocks of CJK punctuation with hiragana and katakana, the CJK
  // unified ideographs, and the halfwidth and fullwidth forms. One such character is enough: "file
  // not found" fails and "ファイル" passes.
  return std::any_of(text.begin(), text.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
  });
}

struct Report {
  int number;
  QString description;
};

// What the box tells of `e`.
Report reportOf(const std::exception& e) {
  // The type checks run in this order, and the first match decides; a DbError keeps its own number
  // and description.
  if (const auto* db = dynamic_cast<const platform::DbError*>(&e)) return {db->number(), db->description()};
  if (dynamic_cast<const std::overflow_error*>(&e)) return {kOverflow, QStringLiteral("オーバーフローしました。")};
  if (dynamic_cast<const DivisionByZero*>(&e)) return {kDivisionByZero, QStringLiteral("0 で除算しました。")};
  // The C++ library words its own errors in English.
  if (dynamic_cast<const std::bad_alloc*>(&e)) return {kOutOfMemory, QStringLiteral("メモリが不足しています。")};
  if (const auto* system = dynamic_cast<const std::system_error*>(&e)) {
    const std::error_category& category = system->code().category();
    // Generic and system-category codes are worded from their value by ioErrorText; any other
    // category gets a fixed text.
    if (category == std::generic_category() || category == std::system_category())
      return {kUnnamedError, platform::ioErrorText(system->code().value())};
    return {kUnnamedError, QStringLiteral("システムエラーが発生しました。")};
  }
  // The system's own failures say what happened in Japanese. Anything else
  // (a logic error, a failed access or cast of the library, an English
  // text) is a fault of the program, and the box says so.
  const QString text = QString::fromUtf8(e.what());
  // Only a runtime_error with at least one Japanese character keeps its text; a logic_error gets
  // the fixed fault text even if it is in Japanese.
  if (dynamic_cast<const std::runtime_error*>(&e) && inJapanese(text)) return {kUnnamedError, text};
  return {kUnnamedError, QStringLiteral("プログラム内部のエラーが発生しました。")};
}

// The innermost open scope, null outside any key. Each new scope keeps the one it was opened
// inside in outer_, which makes a stack.
ToldFailures*& innermostTold() {
  static ToldFailures* told = nullptr;
  return told;
}

}  // namespace

// Construction pushes this scope and destruction pops back to outer_, so scopes must end in the
// reverse order they began, as scoped objects do.
ToldFailures::ToldFailures() : outer_(innermostTold()) { innermostTold() = this; }

ToldFailures::~ToldFailures() { innermostTold() = outer_; }

bool ToldFailures::databaseFailed() const {
  return std::any_of(numbers_.begin(), numbers_.end(), [](int n) { return platform::databaseWide(n); });
}

// Once a databaseWide number is among those noted, every number counts as told.
bool ToldFailures::told(int number) const {
  return databaseFailed() || std::find(numbers_.begin(), numbers_.end(), number) != numbers_.end();
}

bool ToldFailures::afterDatabaseFailure() {
  // Only the innermost scope is asked. Because note adds each number to every open scope, that
  // scope also holds what its inner keys told.
  const ToldFailures* key = innermostTold();
  return key && key->databaseFailed();
}

void ToldFailures::note(int number) {
  // With an outer key and an inner key open, a failure told inside is recorded in both, so the
  // outer key's commit sees it as told.
  for (ToldFailures* told = innermostTold(); told; told = told->outer_) told->numbers_.push_back(number);
}

int errorNumber(const std::exception& e) { return reportOf(e).number; }

QString errorDescription(const std::exception& e) { return reportOf(e).description; }

void showProcedureError(const QString& procedure, int number, const QString& description, int icon) {
  // A skipped box is not noted either.
  if (ToldFailures::afterDatabaseFailure()) return;
  ToldFailures::note(number);
  platform::procedureBox(procedure, QString::number(number) + "\r" + description, icon);
}

void showProcedureError(const QString& procedure, const std::exception& e, int icon) {
  showProcedureError(procedure, errorNumber(e), errorDescription(e), icon);
}

void showProcedureError(const QString& procedure, const QString& subject, const std::exception& e) {
  showProcedureError(procedure, subject, errorNumber(e), errorDescription(e));
}

void showProcedureError(const QString& procedure, const QString& subject, int number, const QString& description,
                        int icon) {
  if (ToldFailures::afterDatabaseFailure()) return;
  ToldFailures::note(number);
  platform::procedureBox(procedure, subject + " " + QString::number(number) + "\r" + description, icon);
}

void installProcedureBox() {
  platform::forms::setHandlerErrorSink(
      [](const QString& procedure, const std::exception& e) { showProcedureError(procedure, e); });
}

// The listed numbers have fixed texts; any other number gives an empty string, which showSaveError
// reads as no fixed message.
QString saveErrorMessage(int number) {
  switch (number) {
    case 3058: return QStringLiteral(" 書き込み不良 ");
    case 3022: return QStringLiteral("登録済みデータです");
    case 3163: return QStringLiteral("文字数が越えています");
    case 3315: return QStringLiteral("データを入力してください");
    case 3421: return QStringLiteral("入力データが範囲外です");
    case 3426: return QStringLiteral("入力データが範囲外です 3426");
    case 3314: return QStringLiteral("NULL値は入力範囲外です 3314");
    default: return QString();
  }
}

void showSaveError(int number, const QString& description) {
  if (ToldFailures::afterDatabaseFailure()) return;
  const QString message = saveErrorMessage(number);
  if (message.isEmpty()) {
    showProcedureError(QStringLiteral("保存_Click"), number, description);
  } else {
    // The fixed message bypasses showProcedureError, so its number is noted here instead.
    ToldFailures::note(number);
    platform::msgBox(message);
  }
}

}  // namespace common
