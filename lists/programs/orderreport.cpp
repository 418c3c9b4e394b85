// orderreport: the order list of a period, printed.
#include "lists/orderreport.h"

int main(int argc, char** argv) { return lists::runOrderReport(argc, argv); }
