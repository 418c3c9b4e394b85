// remotehelp: fetches, starts and deletes the maker's remote-control tool.
#include "services/remotehelpwindow.h"

int main(int argc, char** argv) { return services::remoteHelpMain(argc, argv); }
