/*
 * Backs the megabyte with one array indexed by linear address and hands out bounds-checked spans,
 * on which the word accessors build.
 */
#include "platform/machine/memory.hpp"

#include <stdexcept>
#include <string>

namespace cascata::machine {

ConventionalMemory::ConventionalMemory() : bytes_(kSizeBytes) {}

std::span<std::uint8_t> ConventionalMemory::bytes(std::uint32_t linearAddress, std::size_t lengthBytes) {
  // An empty range at exactly 0x100000 passes; a single byte there does not.
  if (!contains(linearAddress, lengthBytes))
    throw std::out_of_range("conventional memory access at " + std::to_string(linearAddress));
  return {bytes_.data() + linearAddress, lengthBytes};
}

std::span<const std::uint8_t> ConventionalMemory::bytes(std::uint32_t linearAddress, std::size_t lengthBytes) const {
  if (!contains(linearAddress, lengthBytes))
    throw std::out_of_range("conventional memory access at " + std::to_string(linearAddress));
  return {bytes_.data() + linearAddress, lengthBytes};
}

std::uint16_t ConventionalMemory::readWord(std::uint32_t linearAddress) const {
  auto word = bytes(linearAddress, 2);
  return static_cast<std::uint16_t>(word[0] | (word[1] << 8));
}

void ConventionalMemory::writeWord(std::uint32_t linearAddress, std::uint16_t value) {
  // Both bytes are checked before the first is stored, so a refused write leaves memory as it was;
  // a word at 0xFFFFF throws and does not wrap to address 0.
  auto word = bytes(linearAddress, 2);
  word[0] = static_cast<std::uint8_t>(value & 0xFF);
  word[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace cascata::machine
