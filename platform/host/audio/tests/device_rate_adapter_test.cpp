#include "platform/host/audio/device_rate_adapter.hpp"

#include <gtest/gtest.h>

#include "tests/support/tone_level.hpp"

namespace cascata::host {
namespace {

using test_support::decibels;
using test_support::toneLevel;

TEST(PlaybackRateAdapter, TheDeviceHearsTheCardsToneTakenOnlyAsFastAsItPlays) {
  struct Case {
    int cardHz, deviceHz;
    std::size_t bufferSamples;
  };
  for (Case c : {Case{8000, 48000, 256}, Case{8000, 44100, 1024}, Case{11025, 48000, 480}, Case{44100, 48000, 512}}) {
    const std::vector<std::int16_t> card = test_support::sineSamples(1000, c.cardHz, 3 * c.cardHz, 10000);
    std::size_t taken = 0;
    auto takeCard = [&](std::span<std::int16_t> into) {
      for (std::int16_t& sample : into) sample = taken < card.size() ? card[taken++] : 0;
    };
    PlaybackRateAdapter adapter(c.cardHz, c.deviceHz);
    std::vector<std::int16_t> device, buffer(c.bufferSamples);
    std::int64_t mostHeldUs = 0;
    while (device.size() < 2 * static_cast<std::size_t>(c.deviceHz)) {
      adapter.fill(buffer, takeCard);
      device.insert(device.end(), buffer.begin(), buffer.end());
      mostHeldUs = std::max(mostHeldUs, adapter.heldUs());
      EXPECT_NEAR(static_cast<double>(adapter.heldUs()),
                  1e6 * (static_cast<double>(taken) / c.cardHz - static_cast<double>(device.size()) / c.deviceHz), 1);
    }
    const auto steady = std::span<const std::int16_t>(device).subspan(device.size() / 4, device.size() / 2);
    EXPECT_NEAR(toneLevel(steady, c.deviceHz, 1000), 10000, 100) << c.cardHz << " to " << c.deviceHz;
    // A converter that held each sample or interpolated would leave images at the card's rate
    // and beside it.
    for (double imageHz : {c.cardHz - 1000.0, c.cardHz + 1000.0})
      EXPECT_LT(decibels(toneLevel(steady, c.deviceHz, imageHz) / 10000), -90) << c.cardHz << " at " << imageHz;
    // The card's sound is not taken far ahead of the device: the queue behind keeps most of its
    // lead of whole blocks (half a second at least).
    EXPECT_LT(mostHeldUs, 100'000) << c.cardHz << " to " << c.deviceHz;
  }
}

}  // namespace
}  // namespace cascata::host
