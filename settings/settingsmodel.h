#pragma once
// The model of a settings screen: the boxes of the BoxModelBase, filled from
// the screen's key table once, and a save that runs the screen's checks
// before anything is written and then writes every key of the table in one
// go (settings/settingswrite.h): all of it, or nothing and the procedure box.
//
//   ScreenKeys keys{.rows = myRows(), .checks = {requireText("Na6(1)", "…を入力して下さい。", "環境設定")}};
//   SettingsModel model(std::move(keys));
//   model.load();                          // at the window's first showing
//   SaveResult r = model.save();           // r.refusedBox: where the focus goes
#include <QString>

#include <functional>
#include <vector>

#include "common/boxmodelbase.h"
#include "settings/keytable.h"

namespace platform {
class Database;
}

namespace settings {

class SettingsModel;

// A check before the save: shows its own message and returns the box at
// fault, or "" when the save may go on. It may ask a question too.
using Check = std::function<QString(SettingsModel& model)>;
// The usual check: `box` must not be empty; else `message` (critical icon,
// titled `title`).
Check requireText(const QString& box, const QString& message, const QString& title);
// A box whose amount is stored as the number it reads must hold a number or
// nothing (a text loaded from the store included): else the message
// common::kNotANumberMessage, so that nothing is stored as 0 while the box
// shows a text.
Check requireNumber(const QString& box);

// The box a save shows when everything has been written.
struct SavedMessage {
  QString text = QStringLiteral("データを登録しました");
  int style = 0;  // platform::mb buttons + icon
  QString title;  // empty: the program's own title
};

struct ScreenKeys {
  std::vector<KeyRow> rows = {};   // load and save order
  std::vector<Check> checks = {};  // in order, before anything is written
  // More writes of the screen's own, in the same transaction as the `ini`
  // keys (a history row); a failure throws platform::DbError.
  std::function<void(platform::Database& db, const SettingsModel& model)> alsoWrite = {};
  SavedMessage saved = {};
};

struct SaveResult {
  bool saved = false;
  QString refusedBox;  // the box of a refused check; empty otherwise
};

class SettingsModel : public common::BoxModelBase {
 public:
  explicit SettingsModel(ScreenKeys keys);

  const ScreenKeys& keys() const { return keys_; }

  // Reads every key of the table in order into its control. False when a
  // key could not be read (its box shown, the keys after it not read): the
  // boxes then do not show what is stored, and a save from them would store
  // an empty text over the key that was not read.
  bool load();
  // Checks, then writes every key; the box saying so, or the procedure box
  // "WriB_Click ﾌﾟﾛｼｰｼﾞｬｰ" with nothing changed.
  SaveResult save();

  // The option box of a group that is selected; the default when none is.
  QString selectedOption(const OptionGroup& group) const;
  void selectOption(const OptionGroup& group, const QString& optionBox);

 private:
  ScreenKeys keys_;
};

}  // namespace settings
