/*
 * Runs the program by passing argc and argv to documents::runGarageCert and returning its result.
 */
#include "documents/garagecert.h"

int main(int argc, char** argv) { return documents::runGarageCert(argc, argv); }
