#pragma once
#include "pinoscom/port_io.hpp"
#include "platform/console/console.hpp"
#include "platform/pc.hpp"

namespace cascata::pinoscom {

// The whole tester: the port list, the choice of a port (0 ends) and the monitor of its
// control lines (Esc ends). Nothing is restored at the end: the output lines stay as the
// operator left them.
void runTester(con::Console& console, PortIo& ports);

// The tester on the machine's own ports.
void runPinoscom(Pc& pc);

}  // namespace cascata::pinoscom
