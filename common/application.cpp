/*
 * Sets up the application with Qt's Japanese texts, the procedure box, the held-key rule and the
 * second-click rule. It routes every event through notify, where platform::CommitDelivery may
 * first drop the event, counting it as handled. Otherwise the event is delivered inside
 * deliverTrapped, where a std::exception shows the procedure box named after the receiver and the
 * event counts as not handled.
 */
#include "common/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "common/procerror.h"
#include "platform/composition.h"
#include "platform/heldkeys.h"
#include "platform/modal.h"

namespace common {
namespace {

QString procedureOf(QObject* receiver) {
  const QString name = receiver ? receiver->objectName() : QString();
  // A receiver that is null or has no object name is shown as "Event".
  return name.isEmpty() ? QStringLiteral("Event") : name;
}

}  // namespace

QTranslator* installQtJapanese() {
  if (!qApp) return nullptr;
  auto* translator = new QTranslator(qApp);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                        QStringLiteral("_"), folder) ||
      !QCoreApplication::installTranslator(translator)) {
    // A failed load or install deletes the translator, so nothing stays attached to the
    // application.
    delete translator;
    return nullptr;
  }
  return translator;
}

bool deliverTrapped(QObject* receiver, const std::function<bool()>& delivery) {
  try {
    return delivery();
  } catch (const std::exception& e) {
    showProcedureError(procedureOf(receiver), e);
  }
  // Only std::exception is caught here; after the box, false reports the event as not handled.
  return false;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  installQtJapanese();
  installProcedureBox();
  platform::installHeldKeyRule(*this);
  platform::installSecondClickRule();
}

bool Application::notify(QObject* receiver, QEvent* event) {
  const platform::CommitDelivery delivery(event);
  if (delivery.dropped()) return true;
  return deliverTrapped(receiver, [&] { return QApplication::notify(receiver, event); });
}

}  // namespace common
