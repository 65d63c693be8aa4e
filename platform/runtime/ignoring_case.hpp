#pragma once
#include <algorithm>
#include <string_view>

namespace cascata::rt {

// Whether two names are the same to a DOS user, who never had to mind case: only the Latin
// letters are folded; other bytes (UTF-8 included) must match exactly.
inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
  auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) {
    return fold(static_cast<unsigned char>(x)) == fold(static_cast<unsigned char>(y));
  });
}

}  // namespace cascata::rt
