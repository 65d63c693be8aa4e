#pragma once
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <atomic>
#include <vector>

#include "tests/support/scoped_environment.hpp"

namespace cascata::test_support {

// A busy loop on every core while it lives: the machine as loaded as it gets, for sound that
// must not break up on the wall clock.
class BusyCores {
 public:
  BusyCores() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
      loops_.emplace_back([this] {
        std::uint64_t spin = 0;
        while (!done_.load(std::memory_order_relaxed)) spin = spin * 6364136223846793005u + 1;
        sink_ += spin;
      });
  }
  ~BusyCores() {
    done_ = true;
    for (std::thread& loop : loops_) loop.join();
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

 private:
  std::atomic<bool> done_{false};
  std::atomic<std::uint64_t> sink_{0};
  std::vector<std::thread> loops_;
};

// SDL's disk audio driver for the sound devices this process opens from now on: playback is
// written to playedPath, capture reads inputPath, both raw 16-bit mono at the device's rate.
inline void useSdlDiskAudio(const std::string& playedPath, const std::string& inputPath) {
  setEnvironment("SDL_AUDIODRIVER", "disk");
  setEnvironment("SDL_DISKAUDIOFILE", playedPath.c_str());
  setEnvironment("SDL_DISKAUDIOFILEIN", inputPath.c_str());
}

inline std::vector<std::int16_t> rawSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
  return samples;
}

}  // namespace cascata::test_support
