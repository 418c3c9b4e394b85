// initsettings: the initial settings screen.
#include "settings/initsettings.h"

int main(int argc, char** argv) { return settings::initSettingsMain(argc, argv); }
