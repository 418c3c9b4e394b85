/*
 * Entry point of the main menu program; runMainMenu does the work.
 */
#include "shell/mainmenu_form.h"

int main(int argc, char** argv) { return shell::runMainMenu(argc, argv); }
