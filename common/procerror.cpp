#include "common/procerror.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/dberror.h"
#include "platform/forms_events.h"
#include "platform/ioerror.h"
#include "platform/msgbox.h"

namespace common {
namespace {

constexpr int kOverflow = 6;
constexpr int kOutOfMemory = 7;
constexpr int kUnnamedError = 5;

ToldFailures*& innermostTold() {
  static ToldFailures* told = nullptr;
  return told;
}

}  // namespace

ToldFailures::ToldFailures() : outer_(innermostTold()) { innermostTold() = this; }

ToldFailures::~ToldFailures() { innermostTold() = outer_; }

bool ToldFailures::databaseFailed() const {
  return std::any_of(numbers_.begin(), numbers_.end(), [](int n) { return platform::databaseWide(n); });
}

bool ToldFailures::told(int number) const {
  return databaseFailed() || std::find(numbers_.begin(), numbers_.end(), number) != numbers_.end();
}

bool ToldFailures::afterDatabaseFailure() {
  const ToldFailures* key = innermostTold();
  return key && key->databaseFailed();
}

void ToldFailures::note(int number) {
  for (ToldFailures* told = innermostTold(); told; told = told->outer_) told->numbers_.push_back(number);
}

int errorNumber(const std::exception& e) {
  if (const auto* db = dynamic_cast<const platform::DbError*>(&e)) return db->number();
  if (dynamic_cast<const std::overflow_error*>(&e)) return kOverflow;
  if (dynamic_cast<const std::bad_alloc*>(&e)) return kOutOfMemory;
  return kUnnamedError;
}

QString errorDescription(const std::exception& e) {
  if (const auto* db = dynamic_cast<const platform::DbError*>(&e)) return db->description();
  if (dynamic_cast<const std::overflow_error*>(&e)) return QStringLiteral("オーバーフローしました。");
  // The C++ library words its own errors in English.
  if (dynamic_cast<const std::bad_alloc*>(&e)) return QStringLiteral("メモリが不足しています。");
  if (const auto* system = dynamic_cast<const std::system_error*>(&e)) {
    const std::error_category& category = system->code().category();
    if (category == std::generic_category() || category == std::system_category())
      return platform::ioErrorText(system->code().value());
    return QStringLiteral("システムエラーが発生しました。");
  }
  return QString::fromUtf8(e.what());
}

void showProcedureError(const QString& procedure, int number, const QString& description, int icon) {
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
    ToldFailures::note(number);
    platform::msgBox(message);
  }
}

}  // namespace common
