/*
 * Entry point: passes the arguments to runEstimate and returns its exit code.
 */
#include "estimate/estimatescreen.h"

int main(int argc, char** argv) { return slips::runEstimate(argc, argv); }
