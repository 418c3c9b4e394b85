/*
 * Entry point of the launcher program; runLauncher does the work.
 */
#include "shell/launcher_main.h"

int main(int argc, char** argv) { return shell::runLauncher(argc, argv); }
