/*
 * Program entry: passes argc and argv on to the new-car entry runner.
 */
#include "newcar/newcarscreen.h"

int main(int argc, char** argv) { return slips::runNewCarEntry(argc, argv); }
