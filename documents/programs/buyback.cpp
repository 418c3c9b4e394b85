// buyback: writes, keeps and prints the buy-back contracts.
#include "documents/buybackwindow.h"

int main(int argc, char** argv) { return documents::buyBackMain(argc, argv); }
