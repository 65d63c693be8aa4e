#include "platform/host/launch.hpp"
#include "politon/politon_program.hpp"

int main() { return cascata::host::launchProgram("politon", cascata::politon::runPoliton); }
