// datamaint: repairs the menu handshake and the document counters, starts
// the backup and remote-support programs, opens the data folder.
#include "care/datamaintwindow.h"

int main(int argc, char** argv) { return care::dataMaintMain(argc, argv); }
