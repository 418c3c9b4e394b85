#pragma once
// The weight-tax chooser of the taxes and insurance window and of the tax and
// insurance ledger: from the light-vehicle and eco-car ticks, the inspection
// period and the eco reduction it offers the weight-tax amounts (Jyu_List_p),
// and shows or hides the choices that do not apply. No widgets: each window
// copies its ticks and options in and the result out.
#include <QString>
#include <QStringList>

namespace common {

class WeightTaxChooser {
 public:
  enum class Period { None, ThreeYears, TwoYears, OneYear };          // Option2, Option3, Option4
  enum class Reduction { None, Zero, Half, ThreeQuarters };           // Option5, Option6, Option7

  bool light = false;  // Check1 軽
  bool eco = false;    // Check2 エコカー
  Period period = Period::None;
  Reduction reduction = Reduction::Zero;  // the designed choice, hidden until エコカー

  bool oneYearVisible = true;        // １年
  bool zeroVisible = false;          // 0%
  bool reductionsVisible = false;    // 50% and 75%

  // What the weight-tax box gets: a light vehicle's one amount as its text,
  // otherwise the five amounts to choose from as its list.
  QString text;
  QStringList items;

  // Runs on every click of a tick, a period or a reduction.
  void Jyu_List_p();

 private:
  void showChoices();
  QString lightAmount() const;
  QStringList amounts() const;
};

}  // namespace common
