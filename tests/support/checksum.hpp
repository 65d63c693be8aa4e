#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace cascata::test_support {

// FNV-1a over 64 bits: enough to tell two files or screens apart, and printable in a test.
inline std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
  return hash;
}

inline std::uint64_t checksum(std::string_view bytes) {
  return checksum(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace cascata::test_support
