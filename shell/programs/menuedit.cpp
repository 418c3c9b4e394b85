/*
 * Entry point of the menu registration program; runMenuEdit does the work.
 */
#include "shell/menuedit_form.h"

int main(int argc, char** argv) { return shell::runMenuEdit(argc, argv); }
