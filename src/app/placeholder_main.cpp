// Stand-in entry point until the desktop window is built.
#include <iostream>

#include "loomhaven/build_settings.h"

int main() {
  std::cout << "Loomhaven v" << loomhaven::build::version
            << ": the desktop window (QR login, harvest, summary, lists, picture wall and exports) "
               "is being built; this build holds the core only.\n";
  return 0;
}
