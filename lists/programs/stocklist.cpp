// stocklist: the stock list screen.
#include "lists/stocklist_screen.h"

int main(int argc, char** argv) { return lists::runStockList(argc, argv); }
