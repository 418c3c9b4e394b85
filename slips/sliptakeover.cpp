// Take-overs from the sister product's database: customer, trade-in
// vehicle, insurer and staff; and the vehicle click that chooses between a
// stock car and a new-car record.
#include "slips/sliptakeover.h"

#include <QDate>

#include "common/dbconn.h"
#include "common/format.h"
#include "common/ini.h"
#include "pickers/pickcontext.h"
#include "platform/msgbox.h"
#include "slips/sliperrors.h"

namespace slips {

// A row of the link taken over by its code: the work columns and the link's
// columns they take, each cut to its box (the customer's code too: one longer
// than the slip's column could never be saved); a date as the picker holds
// it; the section written; the box the focus goes to.
struct LinkedRow {
  const char* routine = nullptr;
  const char* select = nullptr;
  std::vector<std::pair<const char*, const char*>> boxes;
  const char* dateColumn = nullptr;
  const char* dateFrom = nullptr;
  void (SlipWorkRecord::*writeSection)() = nullptr;
  const char* focus = nullptr;
};

namespace {

pickers::PickContext& pick() { return pickers::pickContext(); }

QString trimmedText(const platform::Recordset& rs, const QString& column) { return rs.text(column).trimmed(); }

// A date of the sister product's database as the date picker holds it
// ("yyyy/mm/dd"); "" (no date) for Null or a value that is no date.
QString pickerDate(const QVariant& value) {
  if (value.isNull()) return {};
  QDate date = value.toDate();
  if (!date.isValid()) {
    const QString text = value.toString().trimmed();
    for (const char* format : {"yyyy/MM/dd", "yyyy-MM-dd", "yyyy/M/d"}) {
      date = QDate::fromString(text.left(10), QString::fromLatin1(format));
      if (date.isValid()) break;
    }
  }
  return date.isValid() ? common::formatDate(date, common::fmt::Date) : QString();
}

const LinkedRow kCustomerRow{
    .routine = "Tokui_Posn",
    .select = "SELECT co, kn, na, mail, addres01, addres02, tel1, tel3 FROM tokui WHERE co = ? ORDER BY co",
    .boxes = {{"tco", "co"},
              {"t3_1", "kn"},
              {"t3_2", "na"},
              {"t3_3", "mail"},
              {"t3_4", "addres01"},
              {"t3_5", "addres02"},
              {"t3_7", "tel1"},
              {"t3_8", "tel3"}},
    .writeSection = &SlipWorkRecord::Writ3_p,
    .focus = "Text3(9)"};

const LinkedRow kTradeInRow{
    .routine = "Car_Posn",
    .select = "SELECT co, na, syamei, syonen, katasiki, date42, syano FROM syaryo WHERE co = ? ORDER BY co",
    .boxes = {{"t9_1", "syamei"}, {"t9_2", "na"}, {"t9_3", "katasiki"}, {"t9_4", "syano"}, {"t9_5", "syonen"}},
    .dateColumn = "dtp4",
    .dateFrom = "date42",
    .writeSection = &SlipWorkRecord::Writ9_p,
    .focus = "Text9(1)"};

}  // namespace

SlipTakeOver::SlipTakeOver(SlipLifecycle& slip, SlipScreen& screen, const SlipPickWindows& windows)
    : slip_(slip), screen_(screen), windows_(windows) {}

SlipTextFit SlipTakeOver::textFit() const { return SlipTextFit(slip_.family(), screen_.byteLimits()); }

// ---- customer ----

QString SlipTakeOver::Frame13_MouseUp() {
  if (editingLoadedSlip() || !common::linkReady()) return {};
  pick().Win_Mode = QStringLiteral("tok");
  if (windows_.masterLookup) windows_.masterLookup();
  if (pick().Win_Ret.isEmpty()) return {};
  return Tokui_Posn(pick().Win_Ret);
}

QString SlipTakeOver::Tokui_Posn(const QString& code) { return takeLinkedRow(kCustomerRow, code); }

// ---- vehicle ----

QString SlipTakeOver::Frame8_MouseUp() {
  if (editingLoadedSlip()) return {};
  pick().Win_Mode = QStringLiteral("car");
  if (windows_.slipList) windows_.slipList();
  const QString picked = pick().Win_Ret;
  if (picked.isEmpty()) return {};
  if (platform::msgBox(QString::fromUtf16(kLoadVehicleQuestion), platform::mb::YesNo | platform::mb::Question,
                       QString::fromUtf16(kLoadVehicleTitle)) != platform::mb::Yes)
    return {};
  if (pick().Win_Mode == QLatin1String("car"))
    Zaiko_Posn(picked);
  else if (pick().Win_Mode == QLatin1String("sin"))
    New3_p(picked);
  // A new slip may always be saved, so the save button, the date and the
  // vehicle type stay enabled here.
  return screen_.Focus_p();
}

// ---- trade-in vehicle ----

QString SlipTakeOver::Frame7_MouseUp() {
  if (!common::linkReady()) return {};
  pick().Win_Ret = slip_.record().field(QStringLiteral("t3_2"));
  pick().Win_Mode = QStringLiteral("car");
  if (windows_.masterLookup) windows_.masterLookup();
  return Car_Posn(pick().Win_Ret);
}

QString SlipTakeOver::Car_Posn(const QString& code) { return takeLinkedRow(kTradeInRow, code); }

// ---- a row of the link ----

QString SlipTakeOver::takeLinkedRow(const LinkedRow& row, const QString& code) {
  SlipWorkRecord& record = slip_.record();
  SlipTextFit fit = textFit();
  try {
    // An empty code is nothing picked (Esc, the close box, a row without a
    // code): it names no row, not a row of the link whose code is blank.
    const platform::Recordset rs =
        code.isEmpty() ? platform::Recordset() : common::SeibiDb().snapshot(QString::fromLatin1(row.select), {code});
    if (!rs.isEmpty()) {
      for (const auto& [column, from] : row.boxes)
        record.setField(QString::fromLatin1(column), fit(column, trimmedText(rs, QString::fromLatin1(from))));
      if (row.dateColumn) record.setField(QString::fromLatin1(row.dateColumn), pickerDate(rs.value(row.dateFrom)));
    }
    fit.report();
    (record.*row.writeSection)();
  } catch (const std::exception& e) {
    showProcedureError(QString::fromLatin1(row.routine), e);
    return {};
  }
  return QString::fromLatin1(row.focus);
}

// ---- insurer and staff ----

bool SlipTakeOver::pickName(const QString& request, const QString& column) {
  if (!common::linkReady()) return false;
  pick().Win_Ret.clear();
  pick().Win_Mode = request;
  if (windows_.masterLookup) windows_.masterLookup();
  if (pick().Win_Ret.isEmpty()) return false;
  SlipTextFit fit = textFit();
  slip_.record().setField(column, fit(column, pick().Win_Ret));
  fit.report();
  return true;
}

bool SlipTakeOver::Label87_Click() { return pickName(QStringLiteral("hok"), QStringLiteral("t12_5")); }

bool SlipTakeOver::Frame5_MouseDown() { return pickName(QStringLiteral("tan"), QStringLiteral("t12_6")); }

}  // namespace slips
