#pragma once
#include <cstdint>
#include <optional>

#include "platform/host/window/render.hpp"

namespace cascata::host {

// What a presented frame showed: the screen's revision and the pointer drawn over it.
struct ShownFrame {
  std::uint64_t revision = 0;
  std::optional<PointerPosition> pointer;
  bool operator==(const ShownFrame&) const = default;
};

// Decides when the window presents: only when the frame would differ from the last one shown
// (or the window asked to be drawn again), at most about 60 times a second, and on a display
// slow to draw (a remote or virtual one) seldom enough that drawing takes at most a fifth of
// the time, so that long work that changes the screen all the time is not slowed by it.
class PresentPacer {
 public:
  static constexpr std::int64_t kMinimumIntervalUs = 1'000'000 / 60;
  static constexpr std::int64_t kIntervalPerPresentCost = 5;

  bool due(std::int64_t nowUs, const ShownFrame& frame) const;
  // A present that began at startUs and took costUs.
  void presented(std::int64_t startUs, std::int64_t costUs, const ShownFrame& frame);
  // The window was uncovered or resized: what it shows must be drawn again.
  void invalidate() { stale_ = true; }

 private:
  bool everPresented_ = false;
  bool stale_ = false;
  std::int64_t lastPresentUs_ = 0;
  std::int64_t intervalUs_ = kMinimumIntervalUs;
  ShownFrame shown_;
};

}  // namespace cascata::host
