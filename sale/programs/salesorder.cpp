/*
 * Program entry: passes the command line to runSalesOrder and returns its exit code.
 */
#include "sale/salescreen.h"

int main(int argc, char** argv) { return slips::runSalesOrder(argc, argv); }
