#include <cstdio>

#include "platform/host/serial/keyer_companion.hpp"

// cascata-keyer PROGRAM HOST PORT: started by a program of the suite, never by hand.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("cascata-keyer: started by the Cascata programs that key a rig through rigctld, not by hand\n", stderr);
    return 98;
  }
  return cascata::host::runKeyerCompanion(argv[1], {argv[2], argv[3]});
}
