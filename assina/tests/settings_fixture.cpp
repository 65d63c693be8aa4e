/*
 * Swaps one passage of a test text for another and throws when that passage is absent or repeated.
 */
#include "assina/tests/settings_fixture.hpp"

#include <stdexcept>

namespace cascata::assina::testing {

std::string replacedOnce(std::string text, std::string_view from, std::string_view to) {
  std::size_t at = text.find(from);
  // The second search starts one byte on, so overlapping repeats are refused too.
  if (at == std::string::npos || text.find(from, at + 1) != std::string::npos)
    throw std::invalid_argument("not exactly once in the fixture: " + std::string(from));
  return text.replace(at, from.size(), to);
}

}  // namespace cascata::assina::testing
