// autobackup: one run of the automatic backup generations, no window.
#include <QApplication>

#include "common/application.h"
#include "care/autobackup.h"
#include "platform/msgbox.h"

int main(int argc, char** argv) {
  common::Application app(argc, argv);
  platform::setApplicationTitle("autobackup");
  care::AutoBackup().run();
  return 0;
}
