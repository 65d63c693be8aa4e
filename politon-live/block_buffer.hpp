#pragma once
#include <cstdint>
#include <cstring>

#include "platform/machine/machine.hpp"

namespace cascata::live {

inline constexpr int kBlockSamples = 4096;
inline constexpr std::uint32_t kBlockBytes = 2 * kBlockSamples;

// The 4096-sample buffer in conventional memory, indexed 1..4096, that both paths share: the
// receive path keeps the frame just recorded in its first 1024 places (the level meter of the
// next cycle reads it there), the transmit path stages its blocks in it on their way to
// extended memory.
class BlockBuffer {
 public:
  explicit BlockBuffer(machine::Machine& machine)
      : memory_(machine.memory()), address_(machine.reserveGlobal(kBlockBytes)) {}

  machine::FarPointer address() const { return address_; }
  std::int16_t operator[](int index) const {
    std::int16_t sample;
    std::memcpy(&sample, memory_.bytes(address_.linear() + 2 * (index - 1), 2).data(), 2);
    return sample;
  }
  void set(int index, std::int16_t sample) {
    std::memcpy(memory_.bytes(address_.linear() + 2 * (index - 1), 2).data(), &sample, 2);
  }

 private:
  machine::ConventionalMemory& memory_;
  machine::FarPointer address_;
};

}  // namespace cascata::live
