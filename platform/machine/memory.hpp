#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/machine/far_pointer.hpp"
#include "platform/runtime/zeroed_array.hpp"

namespace cascata::machine {

// The first megabyte of the PC, the only memory a real-mode program and the DMA controller
// address directly. Every access is checked: a range that leaves the megabyte is refused.
class ConventionalMemory {
 public:
  static constexpr std::uint32_t kSizeBytes = 1u << 20;

  ConventionalMemory();

  bool contains(std::uint32_t linearAddress, std::size_t lengthBytes) const {
    return linearAddress <= kSizeBytes && lengthBytes <= kSizeBytes - linearAddress;
  }
  // The bytes at [linearAddress, linearAddress + lengthBytes); throws std::out_of_range outside.
  std::span<std::uint8_t> bytes(std::uint32_t linearAddress, std::size_t lengthBytes);
  std::span<const std::uint8_t> bytes(std::uint32_t linearAddress, std::size_t lengthBytes) const;
  std::span<std::uint8_t> bytes(FarPointer at, std::size_t lengthBytes) { return bytes(at.linear(), lengthBytes); }

  std::uint8_t readByte(std::uint32_t linearAddress) const { return bytes(linearAddress, 1)[0]; }
  void writeByte(std::uint32_t linearAddress, std::uint8_t value) { bytes(linearAddress, 1)[0] = value; }
  std::uint16_t readWord(std::uint32_t linearAddress) const;
  void writeWord(std::uint32_t linearAddress, std::uint16_t value);

 private:
  // Most of the megabyte is never touched by a run; its pages come only when it is.
  rt::ZeroedArray<std::uint8_t> bytes_;
};

}  // namespace cascata::machine
