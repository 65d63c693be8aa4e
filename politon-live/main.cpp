#include "platform/host/launch.hpp"
#include "politon-live/live_program.hpp"

int main() { return cascata::host::launchProgram("politon-live", cascata::live::runPolitonLive); }
