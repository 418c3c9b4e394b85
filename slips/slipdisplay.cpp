// DisP: the work row into the fields the screen shows, by the display form of
// each column (slipcolumns.h). Nothing is calculated or written.
#include <QVariant>

#include "common/format.h"
#include "common/ini.h"
#include "common/values.h"
#include "slips/sliperrors.h"
#include "slips/sliptextfit.h"
#include "slips/slipworkrecord.h"

namespace slips {
namespace {

QString optionsText(const QVariant& v, int choices) {
  const common::Number code = common::N_chk(v);
  for (int i = 1; i <= choices; ++i)
    if (code == common::Number(i)) return QString::number(i);
  return QStringLiteral("0");
}


}  // namespace

void SlipWorkRecord::showColumn(const SlipColumn& c) {
  const QVariant v = rowValue(c);
  if (c.taxCaption) {
    setField(c, v.isNull() ? QString() : common::N_chk(v).toPlainText());
    setField(QStringLiteral("t14_7"), taxKindName(family(), common::N_chk(v) == common::Number(1) ? 1 : 2));
    return;
  }
  switch (c.form) {
    case DisplayForm::None: return;
    case DisplayForm::KeptDate:
      if (const QString date = common::shownText(c.form, v); !date.isEmpty()) setField(c, date);
      return;
    case DisplayForm::Options: setField(c, optionsText(v, c.choices())); return;
    default: setField(c, common::shownText(c.form, v));
  }
}

void SlipWorkRecord::clearPickerRun(const std::vector<const SlipColumn*>& columns, size_t first) {
  for (size_t i = first; i < columns.size(); ++i) {
    if (columns[i]->form != DisplayForm::Date) return;
    setField(*columns[i], QString());
  }
}

bool SlipWorkRecord::DisP() {
  try {
    const std::vector<const SlipColumn*>& columns = slipColumnsOf(kind()).all();
    bool inPickerRun = false;
    for (size_t i = 0; i < columns.size(); ++i) {
      const SlipColumn& c = *columns[i];
      // Date pickers shown one after another (dtp2 and dtp3, dtp6 and dtp7)
      // all lose their date before the first of them is read.
      const bool picker = c.form == DisplayForm::Date;
      if (picker && !inPickerRun) clearPickerRun(columns, i);
      inPickerRun = picker;
      const QString before = field(c);
      showColumn(c);
      if (changeListener_ && !c.control.isEmpty() && field(c) != before) changeListener_(c.control);
      if (c.column == QLatin1String("pic_print") && showPicture_) showPicture_();
    }
    return true;
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("DisP"), e);
    return false;
  }
}

}  // namespace slips
