// setup: installs the system for the current user and restores its defaults.
#include "care/setupwindow.h"

int main(int argc, char** argv) { return care::setupMain(argc, argv); }
