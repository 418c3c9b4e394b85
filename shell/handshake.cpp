#include "shell/handshake.h"

#include "common/frame_registry.h"

namespace shell::handshake {

QString start() { return common::regGet(QStringLiteral("Start")); }
QString rreturn() { return common::regGet(QStringLiteral("Rreturn")); }
bool idle() { return rreturn() == kIdleReturn; }
void setStart(const QString& key) { common::regSave(QStringLiteral("Start"), key); }
void setRreturn(const QString& key) { common::regSave(QStringLiteral("Rreturn"), key); }

void reset() {
  setStart(kIdleStart);
  setRreturn(kIdleReturn);
}

}  // namespace shell::handshake
