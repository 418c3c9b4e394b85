/*
 * Wraps registry Start and Rreturn. The set functions and resetReported show a box when a write
 * fails and give false; reset() writes without reporting.
 */
#include "shell/handshake.h"

#include "common/frame_registry.h"

namespace shell::handshake {

QString start() { return common::regGet(common::RegKey::Start); }
QString rreturn() { return common::regGet(common::RegKey::Rreturn); }
bool idle() { return rreturn() == kIdleReturn; }
bool setStart(const QString& key, const QString& procedure) {
  return common::regSaveReported(common::RegKey::Start, key, procedure);
}
bool setRreturn(const QString& key, const QString& procedure) {
  return common::regSaveReported(common::RegKey::Rreturn, key, procedure);
}

void reset() {
  common::regSave(common::RegKey::Start, kIdleStart);
  common::regSave(common::RegKey::Rreturn, kIdleReturn);
}

bool resetReported(const QString& procedure) {
  // If Start cannot be written, the && stops there and Rreturn is left alone.
  return setStart(kIdleStart, procedure) && setRreturn(kIdleReturn, procedure);
}

}  // namespace shell::handshake
