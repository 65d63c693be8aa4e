#pragma once
#include <cstdint>

namespace cascata::rt {

// Uniform pseudo-random numbers in [0, 1), for the programs' small frequency offsets.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : state_(seed) {}
  void seed(std::uint64_t seed) { state_ = seed; }
  double next();

 private:
  std::uint64_t state_;
};

}  // namespace cascata::rt
