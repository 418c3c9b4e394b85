// backuprestore: manual backup of the data folder and its restore.
#include <QApplication>

#include "care/backuprestorewindow.h"
#include "care/framechecks.h"
#include "platform/msgbox.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::setApplicationTitle("backuprestore");
  if (!care::frameSingleInstanceCheck("backuprestore") || !care::frameVersionCheck("backuprestore")) return 0;
  care::BackupRestoreWindow window;
  window.show();
  return app.exec();
}
