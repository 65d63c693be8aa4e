/*
 * Rebuilds the credits text from its complemented bytes, one character at a time.
 */
#include "politon/credits.hpp"

#include <array>
#include <cstdint>

namespace cascata::politon {

namespace {
constexpr std::array<std::uint8_t, kCreditsChars> kStoredCredits = {
    0xBA, 0x8E, 0x8A, 0x96, 0x8F, 0x9A, 0xDF, 0x9B, 0x90, 0xDF, 0xBC, 0x9E, 0x8C, 0x9C, 0x9E, 0x8B, 0x9E};

char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string restoreCredits() {
  std::string credits;
  // The complement is taken on an int, so the mask drops the set upper bits.
  for (std::uint8_t stored : kStoredCredits) credits += upperCase(static_cast<char>(~stored & 0xFF));
  return credits;
}

}  // namespace cascata::politon
