#pragma once
// Texts a screen takes from another table (a ledger, the sister product's
// database, a stock car, another slip) may be longer than the boxes they land
// in take: the column they come from may be wider, or a database written by
// hand or by an older version may hold more. Each is cut as its box cuts a
// text too long (its byte limit by its cut rule, or the characters it takes)
// and, once the take is done, the clerk is told: each distinct message of the
// boxes that were cut, once, in the order they were cut, over the screen
// showing what it took.
//
//   common::TakenTexts taken;
//   setText("Text6", taken.fit(katasiki, {.characters = 20}));
//   setText("Text3(2)", taken.fit(name, {.limit = &nameLimit}));
//   taken.report();
#include <QString>
#include <QStringList>

#include "common/bytelimit.h"

namespace common {

// What a box takes of a text: its byte limit with its cut rule and message,
// and at most so many characters (its typing limit, or its column's width;
// a character outside the basic plane counts as one). Either may be absent.
struct TakingBox {
  const ByteLimit* limit = nullptr;
  int characters = 0;  // 0: no limit
};

class TakenTexts {
 public:
  // `text` as `box` takes it; a cut is remembered for report().
  QString fit(const QString& text, const TakingBox& box);
  // A message of a value a box could not take at all, told with the cuts.
  void tell(const QString& message);
  // The cuts so far, told once each, after every bound screen shows what
  // its model holds; nothing shows when nothing was cut.
  void report();

 private:
  QStringList messages_;
};

}  // namespace common
