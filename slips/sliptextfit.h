#pragma once
// Texts copied into a slip from elsewhere (a record of the sister product's
// database, a stock car, a slip of another kind) are taken as every screen
// takes them (common::TakenTexts): each cut by its box's rule to the box's
// byte limit, then to the column's stored width; after the copy the user is
// told once, with the message of the box that was cut.
//
//   SlipTextFit fit(slip.family(), screen.byteLimits());
//   record.setField("t3_2", fit("t3_2", text));
//   fit.report();
#include <QString>

#include <map>

#include "common/takentexts.h"

#include "slips/slipfamily.h"
#include "slips/slipscreenlimits.h"

namespace slips {

// The box limits of texts a slip takes from the settings: none of the
// slip's boxes limits them, only their columns' widths.
inline const std::map<QString, ByteLimit> kSettingTexts;

class SlipTextFit {
 public:
  // `boxLimits`: the screen's limits by box; both must outlive the fit.
  SlipTextFit(const SlipFamily& family, const std::map<QString, ByteLimit>& boxLimits);

  // `text` as `column` takes it; a cut is remembered for report.
  QString operator()(const QString& column, const QString& text);
  // The cuts so far, told once (common::TakenTexts::report).
  void report() { taken_.report(); }

 private:
  const ByteLimit* limitOf(const QString& column) const;
  int storedWidth(const QString& column) const;  // 0: no text column

  const SlipFamily& family_;
  const std::map<QString, ByteLimit>& boxLimits_;
  common::TakenTexts taken_;
};

// The name of the slip's kind of automobile tax (`kind` 1 the ordinary, 2
// the light vehicles'; Syokiti_Na6_1, Syokiti_Na6_2), as the tax line's
// column takes it: a name longer is cut and said.
QString taxKindName(const SlipFamily& family, int kind);

}  // namespace slips
