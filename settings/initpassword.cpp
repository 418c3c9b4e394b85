/*
 * Vets, masks and stores the login password of the initial settings screen. passwordFault accepts
 * only one-byte characters whose codes lie between 48 and 122, and refusePassword reports any
 * fault. PasswordEntry remembers only whether a password was stored and what the user typed since.
 * planPasswordSave compares the typed text with the value read again at save and decides whether
 * to hash, rewrite or add a history row. writePasswordSave then applies that plan inside the
 * caller's transaction.
 */
#include "settings/initpassword.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "common/ini.h"
#include "common/password.h"
#include "common/text.h"
#include "platform/msgbox.h"

namespace settings {
namespace {

using common::IniFamily;
using common::IniKey;

// The Shift-JIS codes a password may hold: "0" to "z".
constexpr int kLowestCode = 48;
constexpr int kHighestCode = 122;

int characterCount(const QString& text) {
  int count = 0;
  // A surrogate pair counts as one character: "a😀" has size 3 but counts 2.
  for (qsizetype i = 0; i < text.size(); ++i, ++count)
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
  return count;
}

// The one-byte Shift-JIS code of a character that passed the double-byte
// test: ASCII as itself, half-width katakana from 0xA1.
int oneByteCode(QChar c) {
  const char16_t u = c.unicode();
  // Half-width katakana map to 0xA1 and up, and so fail the 48 to 122 range. U+FF71, for example,
  // becomes 0xB1 (177).
  return u >= 0xFF61 && u <= 0xFF9F ? int(u - 0xFF61 + 0xA1) : int(u);
}

QString hashed(const QString& password) {
  // An empty password stays empty (no login) and is never hashed.
  if (password.isEmpty()) return QString();
  const QString hash = common::hashPassword(password);
  if (hash.isEmpty()) throw std::runtime_error("パスワードを暗号化できません。");
  return hash;
}

}  // namespace

PasswordFault passwordFault(const QString& typed) {
  // A text whose byte length equals its character count holds only one-byte characters: "ab" gives
  // 2 and 2.
  if (common::ByteLen(typed) != characterCount(typed)) return PasswordFault::DoubleByte;
  for (QChar c : typed) {
    const int code = oneByteCode(c);
    if (code < kLowestCode || code > kHighestCode) return PasswordFault::BadCharacter;
  }
  return PasswordFault::None;
}

bool refusePassword(PasswordFault fault) {
  switch (fault) {
    case PasswordFault::None:
      return false;
    case PasswordFault::DoubleByte:
      platform::msgBox(QStringLiteral("パスワードに２バイトコードは使用出来ません。"));
      return true;
    case PasswordFault::BadCharacter:
      platform::msgBox(QStringLiteral("パスワードに使用できない文字が含まれています。"), platform::mb::Critical,
                       QStringLiteral("パスワード処理"));
      return true;
  }
  // Reached only for a value outside the enum, which is refused.
  return true;
}

const QString PasswordEntry::kPlaceholder = QStringLiteral("********");

void PasswordEntry::load(const QString& stored) {
  // Only whether a password exists is kept, never the stored value. Any earlier typing is
  // forgotten.
  set_ = !stored.isEmpty();
  typed_.reset();
}

QString PasswordEntry::shownText() const { return set_ ? kPlaceholder : QString(); }

// The placeholder holds marks no password may hold, so typed back it means
// the box is as loaded.
void PasswordEntry::edit(const QString& text) {
  // If no password is stored, "********" counts as typed, and passwordFault refuses it because '*'
  // is code 42.
  if (set_ && text == kPlaceholder) typed_.reset();
  else typed_ = text;
}

PasswordSave planPasswordSave(const QString& storedNow, const std::optional<QString>& typed) {
  PasswordSave save;
  // Nothing counts as a change when nothing was typed, when an empty box meets an empty stored
  // value, or when the typed text verifies against the stored value.
  const bool same = !typed || (typed->isEmpty() ? storedNow.isEmpty() : common::verifyPassword(storedNow, *typed));
  if (same) {
    // Even without a change, an older stored value that needs rehashing is written again.
    save.rewrite = common::needsRehash(storedNow);
    save.stored = common::keptAsHash(storedNow);
    return save;
  }
  save.changed = save.rewrite = true;
  // Typing an empty box clears the password: hashed("") gives "".
  save.stored = hashed(*typed);
  save.previous = common::keptAsHash(storedNow);
  return save;
}

bool confirmPasswordChange() {
  const QString text = QStringLiteral(
      "弊社へのパスワード問い合わせには、裁判所命令が必要になります。\r\n\r\n"
      "パスワードが変更されています。\r\n\r\n\r\n"
      "パスワードを変更しますか。？\r\n\r\n");
  return platform::msgBox(text, platform::mb::YesNo | platform::mb::Critical | platform::mb::DefaultButton2,
                          QStringLiteral("パスワード変更確認")) == platform::mb::Yes;
}

void writePasswordSave(platform::Database& db, const PasswordSave& save, const QDateTime& at) {
  if (save.changed)
    common::appendIniFamilyRow(db, IniFamily::PasswordHistory, at.toString(QStringLiteral("yyyy/MM/dd_HH:mm:ss")),
                               save.stored, save.previous);
  if (save.rewrite) common::writeIniValue(db, IniKey::System_Password, save.stored, common::IniRows::EveryOrAdd);
  // Runs on every write, whether or not the password changed.
  common::hashOlderPasswordHistory(db);
}

}  // namespace settings
