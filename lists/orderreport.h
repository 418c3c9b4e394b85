#pragma once
// The program orderreport (受注一覧処理): the period of the order list, its
// check and confirmation, the period kept in the settings table for the
// next start, and the report in the preview.
#include <QDate>
#include <QObject>

#include <functional>
#include <memory>

#include "common/frame.h"
#include "lists/orderlistreport.h"
#include "platform/forms.h"

namespace lists {

inline const QString kOrderReportTitle = QStringLiteral("受注一覧処理");

// The period without widgets.
class OrderReportModel {
 public:
  enum class Outcome { BadPeriod, Declined, Shown, Failed };

  // The stored period (Jyutyu_Bdate, Jyutyu_Edate); today for a value that
  // is empty or not a date.
  void loadPeriod();
  QDate first() const { return first_; }
  QDate last() const { return last_; }

  // 実行 with the pickers' dates: the check, the question, then the period
  // stored (added when setup never wrote it; both days or neither) and the
  // report shown. A period that failed to store shows no report.
  Outcome execute(const QDate& first, const QDate& last, const std::function<void(QDate, QDate)>& showReport);

 private:
  bool storePeriod();

  QDate first_, last_;
};

class OrderReportScreen : public QObject {
 public:
  explicit OrderReportScreen(platform::report::SheetOutput* output = nullptr);
  ~OrderReportScreen() override;

  bool start();
  platform::forms::Form& form() { return *form_; }
  OrderReportModel& model() { return model_; }
  void executeClicked();

 private:
  platform::report::SheetOutput& output();

  OrderReportModel model_;
  OrderListReport report_;
  std::unique_ptr<platform::forms::Form> form_;
  common::Frame* frame_ = nullptr;
  platform::report::SheetOutput* output_;
  std::unique_ptr<platform::report::SheetOutput> ownOutput_;
};

platform::forms::FormSpec orderReportForm();

int runOrderReport(int argc, char** argv);

}  // namespace lists
