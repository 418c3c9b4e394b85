#include "lists/listsheet.h"

#include "platform/clock.h"
#include "platform/colours.h"

namespace lists {

using namespace platform::report;

namespace {
const QString kMincho = QStringLiteral("ＭＳ 明朝");
}  // namespace

std::vector<SheetRow> listHeaderRows() {
  constexpr BandKind H = BandKind::PageHeader;
  constexpr auto Field = ItemKind::Field;
  constexpr HAlign C = HAlign::Centre, R = HAlign::Right;
  return {
      {.band = H, .name = "Label1", .rect = {1440, 0, 3960, 540}, .font = kMincho, .points = 22, .align = C,
       .fill = platform::colourFromBgr(0xFFC0C0)},
      {.band = H, .name = "Label99", .rect = {1800, 700, 3330, 225}, .font = kMincho, .points = 11},
      {.kind = Field, .band = H, .name = "Field3", .rect = {10913, 283, 2481, 284}, .font = kMincho, .points = 12,
       .align = R},
      {.band = H, .name = "Label11", .rect = {13394, 283, 708, 284}, .text = "作成", .font = kMincho, .points = 12},
      {.kind = Field, .band = H, .name = "Field1", .rect = {11790, 720, 540, 270}, .summary = Summary::PageNumber,
       .font = kMincho, .points = 12, .align = R},
      {.band = H, .name = "Label9", .rect = {12330, 720, 270, 270}, .text = "／", .font = "ＭＳ Ｐゴシック",
       .points = 12, .align = C},
      {.kind = Field, .band = H, .name = "Field2", .rect = {12600, 720, 450, 270}, .summary = Summary::PageCount,
       .font = kMincho, .points = 12},
      {.band = H, .name = "Label10", .rect = {13140, 720, 810, 270}, .text = "ページ", .font = kMincho, .points = 12,
       .align = C},
  };
}

void fillListHeader(ReportRun& run, const QString& title, const SettingsReader& setting, const QString& todayFormat) {
  run.item(QStringLiteral("Label1")).text = title;
  run.item(QStringLiteral("Label99")).text = setting(QStringLiteral("MyCompany_MyName"));
  run.item(QStringLiteral("Field3")).text = platform::today().toString(todayFormat);
}

QColor rowTint() { return platform::colourFromBgr(0xD2F8FB); }

void RowTint::apply(ReportRun& run) {
  run.band(BandKind::Detail).opaque = rows_ % 2 == 0;
  ++rows_;
}

}  // namespace lists
