#pragma once
// The registration-certificate data of a stock car (frame "車検証情報" of the
// purchase screen): its fields and how they are entered, the maker pick and
// the car-name list from the sister product's database, the vehicle-data
// lookup by type designation and classification number, and the weight
// rules. A model over the screen's field texts; the view only passes focus,
// keys, changes and leaves on.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "common/settingcatalogue.h"
#include "common/boxmodel.h"
#include "common/takentexts.h"
#include "common/values.h"
#include "purchase/regfields.h"

namespace platform {
class Database;
}

namespace purchase {

inline const QString kMakerNeedsLink = QStringLiteral("メカリオンとの連動が必要です。");

// How a field of the frame is typed into.
using RegCaret = common::Caret;
enum class RegAlign { Left, Centre, Right };

struct RegFieldSpec {
  const char* control;    // object name
  int maxLength;          // characters; 0: no limit (combos, pickers)
  RegAlign align;
  const char* tip;        // tool tip; may be empty
  bool upperCase;         // every change turns letters to upper case
};

// Every field of the frame with its limit, alignment and tip.
const std::vector<RegFieldSpec>& regFieldSpecs();
// A field's limit in characters; 0 for a field without one.
int regFieldLimit(const QString& control);
// The fixed lists of the combos ("Combo3" …); empty for other controls.
QStringList regComboItems(const QString& control);

// Sets a field as typing would: the field's own change rule applies.
void setField(FieldTexts& fields, const QString& control, const QString& value);
// Sets a field to a text taken from elsewhere (a certificate, the sister
// product's tables): cut to the characters the field takes, the cut kept
// in `taken` to be told.
void takeField(FieldTexts& fields, const QString& control, const QString& value, common::TakenTexts& taken);

// Letters, half- and full-width, in upper case; nothing else changes.
QString upperCaseLetters(const QString& text);

// The key of the vehicle-data lookup.
QString ruikataKey(const QString& typeNumber, const QString& classNumber);

using RegKey = common::ChainKey;

// A maker picked in the lookup window (Win_Ret, Win_Kin).
struct MakerPick {
  QString name, indexName;
};

struct RegDataHost {
  FieldTexts* fields = nullptr;
  std::function<int()> screenMode;                // 1 new record, 5 stored record
  std::function<platform::Database*()> linkDb;    // nullptr: the link is closed
  std::function<QString(common::IniKey)> setting;  // ini value (DBGetF)
  // The lookup window in mode "syamei1"; nothing when nothing was picked.
  std::function<std::optional<MakerPick>(const QString& current)> pickMaker;
  std::function<void(const QString& control)> focus;
  std::function<void(const QStringList& carNames)> carNamesChanged;
  // Where the screen keeps the lookup flag (Ruikata_Fr) and the remembered
  // axle weights (JikuJyu); nullptr: the model keeps its own.
  bool* lookupFound = nullptr;
  std::array<common::Number, 4>* axleWeights = nullptr;
};

class RegData {
 public:
  explicit RegData(RegDataHost host);

  // Lifecycle: a new record forgets the last lookup; a new or a shown
  // record remembers the axle weights on the screen.
  void newRecord();
  void recordShown();
  // The axle weights on the screen become the remembered ones.
  void rememberAxleWeights();

  // Field entry. gotFocus says how the caret is placed; key returns true when
  // the key was used (the focus has moved); leave runs the leave rule.
  RegCaret gotFocus(const QString& control);
  bool key(const QString& control, RegKey key);
  void leave(const QString& control);
  // A typed change: the change rule; the caret stays where it was.
  QString changed(const QString& control, const QString& text) const;

  void Label80_Click();
  void Ruikata_Posn();
  void loadCarNames(const QString& maker);
  void Soujyu1_Calc_p();
  void Soujyu2_Calc_p();

  bool lookupFound() const { return ruikataFr_; }
  const std::array<common::Number, 4>& axleWeights() const { return jikuJyu_; }
  // The entry controls of the frame, in chain order.
  static QStringList entryControls();
  const QStringList& carNames() const { return carNames_; }

 private:
  QString text(const char* control) const;
  void set(const char* control, const QString& value);
  common::Number number(const char* control) const;
  void focus(const QString& control);
  void spreadAxles(int axle);
  bool linkOpen() const;

  RegDataHost host_;
  bool ownFound_ = false;
  std::array<common::Number, 4> ownWeights_{};
  bool& ruikataFr_;
  std::array<common::Number, 4>& jikuJyu_;
  common::Number focusVal_;
  QStringList carNames_;
};

}  // namespace purchase
