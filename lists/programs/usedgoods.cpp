// usedgoods: the second-hand goods register list.
#include "lists/usedgoods_screen.h"

int main(int argc, char** argv) { return lists::runUsedGoods(argc, argv); }
