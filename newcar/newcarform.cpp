#include "newcar/newcarform.h"

#include <algorithm>
#include <map>

#include "slips/estimateform.h"

namespace slips {
namespace {

using platform::forms::Control;
using platform::forms::FormSpec;

// Frame names of the estimate's table → the new-car design's.
const std::map<QString, QString>& frameNames() {
  static const std::map<QString, QString> names = {
      {"Frame5", "Frame13"},  // 得意先
      {"Frame6", "Frame8"},   // 車両情報
      {"Frame15", "Frame9"},  // 中古車両情報
      {"Frame11", "Frame10"}, // 金額明細
      {"Frame12", "Frame2"},  // 販売諸費用（課税分）
      {"Frame13", "Frame3"},  // 販売諸費用（非課税分）
      {"Frame3", "Frame14"},  // リサイクル法関連費用明細
      {"Frame2", "Frame15"},  // 資金管理料金
      {"Frame14", "Frame7"},  // 下取明細
      {"Frame8", "Frame6"},   // お支払いプラン
      {"Frame7", "Frame12"},  // 必要書類
      {"Frame10", "Frame11"}, // 任意保険
      {"Frame9", "Frame5"},   // 担当者
  };
  return names;
}

QString renamed(const QString& name) {
  const auto it = frameNames().find(name);
  return it == frameNames().end() ? name : it->second;
}

}  // namespace

// The contained tax Label62 is no working label: it shows beside its caption
// "内消費税" as on the estimate.
const QStringList& newCarWorkingLabels() {
  static const QStringList labels = {"Label112", "Label79", "Label69", "Label66", "Label67", "Label71", "Label75",
                                     "Label70",  "Label72", "Label76", "Label77", "Label78", "Label68", "Label58",
                                     "Label59",  "Label60", "Label61", "Label63", "Label65", "Label38"};
  return labels;
}

FormSpec newCarForm() {
  FormSpec f = estimateForm();
  f.name = QStringLiteral("newcarentry");
  f.caption = newCarFamily().title;
  f.width = 15225;
  f.height = 10590;
  f.backColour = kNewCarBackColour;
  for (Control& c : f.controls) {
    c.name = renamed(c.name);
    c.parent = renamed(c.parent);
    if (c.name == QLatin1String("Label1")) c.caption = f.caption;
    if (c.name == QLatin1String("StatusBar1")) c.top = f.height - c.height;
  }
  std::erase_if(f.controls, [](const Control& c) { return c.name == QLatin1String("Label73"); });
  // The copy button takes the print button's row of the layout list; the
  // print button stays, hidden and inert, after the list.
  auto print = std::find_if(f.controls.begin(), f.controls.end(),
                            [](const Control& c) { return c.name == QLatin1String("PrintB"); });
  Control hiddenPrint = *print;
  print->name = QStringLiteral("CopyB");
  print->caption = QStringLiteral("複写 F2");
  hiddenPrint.tabIndex = -1;
  f.controls.push_back(hiddenPrint);
  return f;
}

SlipWindowForm newCarWindowForm() {
  return {.spec = newCarForm(),
          .layoutControls = kNewCarLayoutControls,
          .layoutWithFont = kNewCarLayoutWithFont,
          .workingLabels = newCarWorkingLabels(),
          .alwaysShown = {}};
}

}  // namespace slips
