#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/runtime/code_page_850.hpp"

namespace cascata::rt {

namespace detail {
// DOS's country table for code page 850: each small letter, the Latin ones and the accented
// ones alike, as its capital (ç as Ç, ã as Ã); the letters without a capital in the code page
// (ß, ÿ, the dotless ı) and everything else as themselves.
constexpr std::array<std::uint8_t, 256> makeDosCapitals() {
  std::array<std::uint8_t, 256> capitals{};
  for (int byte = 0; byte < 256; ++byte) {
    capitals[byte] = static_cast<std::uint8_t>(byte);
    const char32_t small = kCp850Unicode[byte];
    const bool latin = small >= U'a' && small <= U'z';
    const bool accented = byte >= 0x80 && small >= 0xE0 && small <= 0xFE && small != 0xF7;  // not ÷
    if (latin) capitals[byte] = static_cast<std::uint8_t>(small - 0x20);
    if (!accented) continue;
    for (int capital = 0x80; capital < 256; ++capital)
      if (kCp850Unicode[capital] == small - 0x20) capitals[byte] = static_cast<std::uint8_t>(capital);
  }
  return capitals;
}
inline constexpr std::array<std::uint8_t, 256> kDosCapitals = makeDosCapitals();
}  // namespace detail

// A name's byte as DOS compared it, in capitals.
constexpr std::uint8_t dosCapital(std::uint8_t byte) { return detail::kDosCapitals[byte]; }

// Whether two names are the same to a DOS user, who never had to mind case. The names are in
// code page 850; a word of plain ASCII (a setting's value) compares the same way.
inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return dosCapital(static_cast<std::uint8_t>(x)) == dosCapital(static_cast<std::uint8_t>(y));
  });
}

}  // namespace cascata::rt
