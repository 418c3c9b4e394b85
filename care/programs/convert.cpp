// convert: carries the previous version's data into a new installation.
#include "care/convertwindow.h"

int main(int argc, char** argv) { return care::convertMain(argc, argv); }
