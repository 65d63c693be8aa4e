#include "platform/host/launch.hpp"
#include "riscotom/riscotom_program.hpp"

int main() { return cascata::host::launchProgram("riscotom", cascata::riscotom::runRiscotom); }
