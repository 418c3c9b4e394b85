/*
 * Starts the purchase screen program.
 */
#include "purchase/purchasescreen.h"

int main(int argc, char** argv) { return purchase::runPurchase(argc, argv); }
