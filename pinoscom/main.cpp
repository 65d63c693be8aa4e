#include "pinoscom/tester.hpp"
#include "platform/host/launch.hpp"

int main() { return cascata::host::launchProgram("pinoscom", cascata::pinoscom::runPinoscom, cascata::host::ProgramScreen::Text); }
