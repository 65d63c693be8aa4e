#include "assina/assina_program.hpp"
#include "platform/host/launch.hpp"

int main() { return cascata::host::launchProgram("assina", cascata::assina::runAssina); }
