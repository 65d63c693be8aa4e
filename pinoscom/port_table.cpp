/*
 * Recognises serial ports by address alone, against four standard bases; the labels, the count and
 * the choice of an entry all rest on that one table.
 */
#include "pinoscom/port_table.hpp"

#include <cstdio>

namespace cascata::pinoscom {

namespace {
struct StandardPort {
  std::uint16_t base;
  const char* label;
};
constexpr std::array<StandardPort, 4> kStandardPorts = {
    {{0x3F8, " = Com 1"}, {0x2F8, " = Com 2"}, {0x3E8, " = Com 3"}, {0x2E8, " = Com 4"}}};
}  // namespace

std::string addressText(std::uint16_t base) {
  char text[8];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(base));
  return text;
}

std::string portLabel(std::uint16_t base) {
  if (base == 0) return "     -----";
  for (const StandardPort& port : kStandardPorts)
    if (port.base == base) return port.label;
  return "";
}

bool countsAsFound(std::uint16_t base) {
  for (const StandardPort& port : kStandardPorts)
    if (port.base == base) return true;
  return false;
}

int foundCount(const ComBases& bases) {
  int count = 0;
  for (std::uint16_t base : bases) count += countsAsFound(base) ? 1 : 0;
  return count;
}

std::optional<int> foundEntry(const ComBases& bases, long n) {
  long seen = 0;
  // seen rises only on a found entry, because && stops early: for 3F8, 0, 2E8, 0 and n = 2 it
  // reaches 2 at entry 2. It is at least 1 when compared, so an n of 0 or less matches nothing.
  for (std::size_t entry = 0; entry < bases.size(); ++entry)
    if (countsAsFound(bases[entry]) && ++seen == n) return static_cast<int>(entry);
  return std::nullopt;
}

}  // namespace cascata::pinoscom
