#pragma once
#include <compare>
#include <cstdint>

namespace cascata::machine {

// A real-mode address: segment x 16 + offset, 20 bits of linear address.
struct FarPointer {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;

  constexpr std::uint32_t linear() const { return (std::uint32_t{segment} << 4) + offset; }
  constexpr bool isNull() const { return segment == 0 && offset == 0; }
  // The pointer with the smallest offset that names the same byte.
  static constexpr FarPointer normalised(std::uint32_t linearAddress) {
    return {static_cast<std::uint16_t>(linearAddress >> 4), static_cast<std::uint16_t>(linearAddress & 0xF)};
  }
  // As a 32-bit number: offset in the low word, segment in the high word.
  constexpr std::uint32_t packed() const { return (std::uint32_t{segment} << 16) | offset; }
  static constexpr FarPointer unpacked(std::uint32_t value) {
    return {static_cast<std::uint16_t>(value >> 16), static_cast<std::uint16_t>(value & 0xFFFF)};
  }
  constexpr bool operator==(const FarPointer&) const = default;
};

}  // namespace cascata::machine
