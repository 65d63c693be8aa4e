#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "platform/machine/far_pointer.hpp"

namespace cascata::machine {

// The program's heap inside conventional memory: blocks in 8-byte units, first fit, handed out
// as normalised far pointers. Its start can be chosen so that a test can put a block wherever
// it needs one (across a DMA page boundary, for instance).
class Heap {
 public:
  static constexpr std::uint32_t kDefaultStart = 0x20000;
  static constexpr std::uint32_t kEnd = 0xA0000;  // video memory starts here
  static constexpr std::uint32_t kGranuleBytes = 8;

  explicit Heap(std::uint32_t startLinear = kDefaultStart, std::uint32_t endLinear = kEnd);

  std::optional<FarPointer> allocate(std::uint32_t sizeBytes);
  // Gives a block back; false when no block of that size starts there.
  bool release(FarPointer block, std::uint32_t sizeBytes);

  std::uint32_t freeBytes() const;
  std::uint32_t startLinear() const { return startLinear_; }

 private:
  static std::uint32_t rounded(std::uint32_t sizeBytes);

  std::uint32_t startLinear_;
  std::map<std::uint32_t, std::uint32_t> free_;  // start -> size, no two adjacent
  std::map<std::uint32_t, std::uint32_t> used_;
};

}  // namespace cascata::machine
