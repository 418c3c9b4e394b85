/*
 * Entry point of the about program; runAbout does the work.
 */
#include "shell/about_window.h"

int main(int argc, char** argv) { return shell::runAbout(argc, argv); }
