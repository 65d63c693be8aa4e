#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace cascata::pinoscom {

using ComBases = std::array<std::uint16_t, 4>;

// A base address as the port list shows it: upper-case hexadecimal without leading zeros.
std::string addressText(std::uint16_t base);
// What the list prints after the address: the standard port at that address (by address, not
// by table position), the dashes of an empty entry, or nothing for any other address.
std::string portLabel(std::uint16_t base);
// Whether the address is one of the four standard ones.
bool countsAsFound(std::uint16_t base);
int foundCount(const ComBases& bases);
// The table position (0..3) of the n-th found entry, or nothing when n is not 1..found count.
// Only found entries can be chosen: a row of 0 or of an odd address would send the UART
// accesses to ports that belong to no serial card.
std::optional<int> foundEntry(const ComBases& bases, long n);

}  // namespace cascata::pinoscom
