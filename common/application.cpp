#include "common/application.h"

#include "common/procerror.h"

namespace common {
namespace {

QString procedureOf(QObject* receiver) {
  const QString name = receiver ? receiver->objectName() : QString();
  return name.isEmpty() ? QStringLiteral("Event") : name;
}

}  // namespace

bool deliverTrapped(QObject* receiver, const std::function<bool()>& delivery) {
  try {
    return delivery();
  } catch (const std::exception& e) {
    showProcedureError(procedureOf(receiver), e);
  }
  return false;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { installProcedureBox(); }

bool Application::notify(QObject* receiver, QEvent* event) {
  return deliverTrapped(receiver, [&] { return QApplication::notify(receiver, event); });
}

}  // namespace common
