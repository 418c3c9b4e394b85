// autobackup: one run of the automatic backup generations, no window.
#include <QApplication>

#include "care/autobackup.h"
#include "platform/msgbox.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::setApplicationTitle("autobackup");
  care::AutoBackup().run();
  return 0;
}
