/*
 * Finds keys and the ends of values in the raw settings bytes by plain forward scans, without
 * copying or changing them.
 */
#include "assina/settings_search.hpp"

namespace cascata::assina {

namespace {
// The caller must leave room for the whole pattern after position; the bytes are indexed without a
// check.
bool matchesAt(std::span<const std::uint8_t> bytes, std::size_t position, KeyPattern pattern) {
  for (std::size_t offset = 0; offset < pattern.size(); ++offset) {
    char wanted = pattern[offset];
    if (wanted != '?' && bytes[position + offset] != static_cast<std::uint8_t>(wanted)) return false;
  }
  return true;
}
}  // namespace

std::optional<std::size_t> findPattern(std::span<const std::uint8_t> bytes, std::size_t start, KeyPattern pattern) {
  if (pattern.size() > bytes.size()) return std::nullopt;
  // A start beyond the end gives no pass and so nothing, which lineAfterDefineHeader relies on.
  for (std::size_t position = start; position + pattern.size() <= bytes.size(); ++position)
    if (matchesAt(bytes, position, pattern)) return position;
  return std::nullopt;
}

std::size_t valueEnd(std::span<const std::uint8_t> bytes, std::size_t start) {
  std::size_t position = start;
  while (position < bytes.size() && !isLineEnd(bytes[position])) ++position;
  return position;
}

}  // namespace cascata::assina
