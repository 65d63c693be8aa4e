#include "pinoscom/tester.hpp"

#include <optional>

#include "pinoscom/control_lines.hpp"
#include "pinoscom/machine_port_io.hpp"
#include "pinoscom/port_table.hpp"
#include "pinoscom/tester_screens.hpp"

namespace cascata::pinoscom {

namespace {

// The base of the port the operator picks among the found ones, or nothing for 0. A port
// whose host device cannot be used is refused with the reason, since its lines would only be
// made up.
std::optional<std::uint16_t> choosePort(con::Console& console, PortIo& ports, const ComBases& bases) {
  for (;;) {
    const long answer = askPortNumber(console);
    if (answer == 0) return std::nullopt;
    const std::optional<int> entry = foundEntry(bases, answer);
    if (!entry) continue;
    const std::uint16_t base = bases[*entry];
    const dev::LinkFault fault = ports.usePort(base);
    if (fault != dev::LinkFault::None) {
      showPortFault(console, base, fault);
      continue;
    }
    showChosenAddress(console, base);
    erasePortFault(console);
    return base;
  }
}

// The key typed since the last look, if any; a special key (0 and its scan code) counts as
// none, so that its second byte is never taken for a letter.
std::optional<std::uint8_t> pollKey(con::Console& console) {
  if (!console.keyPressed()) return std::nullopt;
  const std::uint8_t key = console.readKey();
  if (key != 0) return key;
  console.readKey();
  return std::nullopt;
}

void monitor(con::Console& console, PortIo& ports, std::uint16_t base) {
  const auto modemControlPort = static_cast<std::uint16_t>(base + kModemControlOffset);
  const auto modemStatusPort = static_cast<std::uint16_t>(base + kModemStatusOffset);
  for (;;) {
    const std::optional<std::uint8_t> key = pollKey(console);
    drawInputLines(console, inputLinesOf(ports.readPort(modemStatusPort)));
    // The outputs show as read before this pass's change; the change shows on the next pass.
    const std::uint8_t modemControl = ports.readPort(modemControlPort);
    if (key == 'r' || key == 'R') ports.writePort(modemControlPort, modemControl ^ kRtsBit);
    if (key == 'd' || key == 'D') ports.writePort(modemControlPort, modemControl ^ kDtrBit);
    drawOutputLines(console, rtsOf(modemControl), dtrOf(modemControl));
    if (key == con::keys::kEsc) {
      drawFarewell(console);
      return;
    }
  }
}

}  // namespace

void runTester(con::Console& console, PortIo& ports) {
  console.clearScreen();
  console.enterTextMode();
  const ComBases bases = ports.readComBases();
  console.setTextColour(7);
  console.setTextBackground(0);
  console.clearScreen();
  drawTitle(console);
  drawPortList(console, bases);
  drawFoundCount(console, foundCount(bases));
  const std::optional<std::uint16_t> base = choosePort(console, ports, bases);
  if (!base) {
    console.clearScreen();
    console.normalAttribute();
    return;
  }
  monitor(console, ports, *base);
}

void runPinoscom(Pc& pc) {
  MachinePortIo ports(pc);
  runTester(pc.console, ports);
}

}  // namespace cascata::pinoscom
