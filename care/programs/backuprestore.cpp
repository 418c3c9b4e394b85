// backuprestore: manual backup of the data folder and its restore.
#include "care/backuprestorewindow.h"

int main(int argc, char** argv) { return care::backupRestoreMain(argc, argv); }
