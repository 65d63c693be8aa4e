#include "fotosom/converter.hpp"
#include "platform/host/launch.hpp"

int main() {
  return cascata::host::launchProgram("fotosom", [](cascata::Pc& pc) { cascata::fotosom::runConverter(pc); });
}
