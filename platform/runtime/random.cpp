#include "platform/runtime/random.hpp"

namespace cascata::rt {

double Random::next() {
  // splitmix64: good spread from any seed, including the small ones a clock gives.
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace cascata::rt
