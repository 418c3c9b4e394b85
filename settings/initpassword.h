#pragma once
// The login password on the initial settings screen. The settings table
// keeps it only as a hash (common/password.h); the screen never shows it:
// while a password is set, the masked box holds a fixed placeholder, and
// the box counts as a typed password only once the user has edited it.
#include <QDateTime>
#include <QString>

#include <optional>

#include "platform/db.h"

namespace settings {

// What a password may not hold. Letters, digits and the marks of codes 58 to
// 64 and 91 to 96 pass; an empty password passes too (no login).
enum class PasswordFault { None, DoubleByte, BadCharacter };
PasswordFault passwordFault(const QString& typed);
// The refusal's message box; false when there is nothing to refuse.
bool refusePassword(PasswordFault fault);

// The box's state between load and save.
class PasswordEntry {
 public:
  // What the box shows while a password is set: never derived from it.
  static const QString kPlaceholder;

  // The stored value as loaded (a hash, a password of older data, or "").
  void load(const QString& stored);
  // The text the box is to show after load.
  QString shownText() const;
  // The user changed the box's text.
  void edit(const QString& text);
  // The typed password; nothing while the box is as loaded.
  std::optional<QString> typed() const { return typed_; }

 private:
  bool set_ = false;
  std::optional<QString> typed_;
};

// What a save does with the password, worked out against the value stored
// now (read again at save).
struct PasswordSave {
  bool changed = false;   // a change: confirmation and history row
  QString stored;         // System_Password after the save (hash or "")
  QString previous;       // changed: the value before, as a hash or ""
  bool rewrite = false;   // System_Password is to be written (a change, or older clear text hashed)
};
// A typed password equal to the stored one is no change. Throws
// std::runtime_error when a hash cannot be made (the save must stop).
PasswordSave planPasswordSave(const QString& storedNow, const std::optional<QString>& typed);

// The change confirmation; true for Yes (No is the default).
bool confirmPasswordChange();

// Inside the caller's transaction: System_Password, and for a change the
// history row stamped `at`. Throws platform::DbError.
void writePasswordSave(platform::Database& db, const PasswordSave& save, const QDateTime& at);

}  // namespace settings
