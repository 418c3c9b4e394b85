#pragma once
// The login password check. The password lives in `ini` System_Password as
// a salted hash (common/password.h); a value from older data that is still
// kept as typed is replaced by its hash as soon as it has been read.
#include <QString>

namespace shell {

class LoginCheck {
 public:
  // Reads System_Password (Sys_Pass); rewrites a typed one as its hash.
  void load();
  // An empty stored password means no login window.
  bool needed() const { return !Sys_Pass.isEmpty(); }
  // True when `typed` is the password: exactly, letter case and blanks included.
  bool accepts(const QString& typed) const;
  // Registry UserName, shown in the login window.
  static QString userName();

 private:
  QString Sys_Pass;
};

// The box of a wrong password.
void wrongPasswordBox();

}  // namespace shell
