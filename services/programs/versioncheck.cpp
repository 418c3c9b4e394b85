// versioncheck: looks for a newer release and downloads it to the desktop.
#include "services/versioncheckwindow.h"

int main(int argc, char** argv) { return services::versionCheckMain(argc, argv); }
