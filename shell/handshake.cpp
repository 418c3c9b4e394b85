#include "shell/handshake.h"

#include "common/frame_registry.h"

namespace shell::handshake {

QString start() { return common::regGet(common::RegKey::Start); }
QString rreturn() { return common::regGet(common::RegKey::Rreturn); }
bool idle() { return rreturn() == kIdleReturn; }
void setStart(const QString& key) { common::regSave(common::RegKey::Start, key); }
void setRreturn(const QString& key) { common::regSave(common::RegKey::Rreturn, key); }

void reset() {
  setStart(kIdleStart);
  setRreturn(kIdleReturn);
}

bool resetReported(const QString& procedure) {
  return common::regSaveReported(common::RegKey::Start, kIdleStart, procedure) &&
         common::regSaveReported(common::RegKey::Rreturn, kIdleReturn, procedure);
}

}  // namespace shell::handshake
