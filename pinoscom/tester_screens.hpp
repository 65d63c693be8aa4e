#pragma once
#include <cstdint>
#include <string>

#include "pinoscom/control_lines.hpp"
#include "pinoscom/port_table.hpp"
#include "platform/console/console.hpp"
#include "platform/devices/serial_link.hpp"

namespace cascata::pinoscom {

// The screens of the tester, each drawn from the values handed to it.

// Title, the DOS-only warning, the credits and the head of the port list.
void drawTitle(con::Console& console);
// Rows 8..11: number, address and label of each table entry.
void drawPortList(con::Console& console, const ComBases& bases);
void drawFoundCount(con::Console& console, int found);
// Erases the previous answer and asks for a port number on row 13.
long askPortNumber(con::Console& console);
// The chosen base on the answer's line.
void showChosenAddress(con::Console& console, std::uint16_t base);
// Why the port of the answer cannot be used, under the question.
void showPortFault(con::Console& console, std::uint16_t base, dev::LinkFault fault);
void erasePortFault(con::Console& console);
// The input lines with their pins, the ground pins and the pin-naming line.
void drawInputLines(con::Console& console, const InputLines& lines);
// The output lines with their pins, and the keys that change them and end the test.
void drawOutputLines(con::Console& console, int rts, int dtr);
// The page after Esc.
void drawFarewell(con::Console& console);

}  // namespace cascata::pinoscom
