#include "platform/host/audio/device_rate_adapter.hpp"

#include <algorithm>

namespace cascata::host {

PlaybackRateAdapter::PlaybackRateAdapter(int cardRateHz, int deviceRateHz)
    : converter_(cardRateHz, deviceRateHz, ConversionQuality::High) {}

void PlaybackRateAdapter::fill(std::span<std::int16_t> out,
                               const std::function<void(std::span<std::int16_t>)>& takeCard) {
  ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(readyTaken_));
  readyTaken_ = 0;
  while (ready_.size() < out.size()) {
    // As much of the card's sound as the rest of the buffer lasts, and a sample more; the
    // filter keeps back a few milliseconds only when it starts.
    const std::uint64_t missing = out.size() - ready_.size();
    card_.resize(static_cast<std::size_t>(
        RateConverter::outputLength(missing, converter_.outputRateHz(), converter_.inputRateHz()) + 1));
    takeCard(card_);
    cardTaken_ += card_.size();
    converter_.convert(card_, ready_);
  }
  std::copy_n(ready_.begin(), out.size(), out.begin());
  readyTaken_ = out.size();
  deviceGiven_ += out.size();
}

std::int64_t PlaybackRateAdapter::heldUs() const {
  const auto usOf = [](std::uint64_t samples, int rateHz) {
    return static_cast<std::int64_t>(samples * 1'000'000 / static_cast<std::uint64_t>(rateHz));
  };
  return std::max<std::int64_t>(0, usOf(cardTaken_, converter_.inputRateHz()) -
                                       usOf(deviceGiven_, converter_.outputRateHz()));
}

}  // namespace cascata::host
