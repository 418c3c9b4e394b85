// envsettings1: the first environment settings screen.
#include "settings/envsettings1.h"

int main(int argc, char** argv) {
  return settings::environmentMain(argc, argv, settings::envSettings1Design(), settings::envSettings1Model());
}
