#pragma once
#include <algorithm>

#include "platform/host/audio/audio_backend.hpp"

namespace cascata::host {

// No sound at all: playback goes nowhere and the line input is silent.
class NullAudio final : public AudioBackend {
 public:
  std::string name() const override { return "null"; }
  void start(dev::AudioDirection, int) override {}
  void play(std::span<const std::int16_t>) override {}
  void capture(std::span<std::int16_t> samples) override { std::fill(samples.begin(), samples.end(), 0); }
  void stop() override {}
};

}  // namespace cascata::host
