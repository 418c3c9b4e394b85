// envsettings2: the second environment settings screen.
#include "settings/envsettings2.h"

int main(int argc, char** argv) {
  return settings::environmentMain(argc, argv, settings::envSettings2Design(), settings::envSettings2Model());
}
