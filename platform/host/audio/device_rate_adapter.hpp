#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/host/audio/rate_converter.hpp"

namespace cascata::host {

// Playback on a device that runs at another rate than the card: the device asks for its
// buffer at its own rate, and the card's sound is taken as the conversion needs it, a little
// at a time, so that the queue behind keeps its lead and its stalls mean what they say.
class PlaybackRateAdapter {
 public:
  PlaybackRateAdapter(int cardRateHz, int deviceRateHz);

  // Fills out at the device's rate; takeCard fills a span with the card's next samples.
  void fill(std::span<std::int16_t> out, const std::function<void(std::span<std::int16_t>)>& takeCard);
  // How long the card's sound taken so far lasts beyond what the device was given: what the
  // conversion still holds, to be played after the card's queue has emptied.
  std::int64_t heldUs() const;

 private:
  RateConverter converter_;
  std::vector<std::int16_t> card_, ready_;
  std::size_t readyTaken_ = 0;
  std::uint64_t cardTaken_ = 0, deviceGiven_ = 0;
};

}  // namespace cascata::host
