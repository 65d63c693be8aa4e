#pragma once
#include <cstdint>
#include <optional>

#include "platform/host/render.hpp"

namespace cascata::host {

// What a presented frame showed: the screen's revision and the pointer drawn over it.
struct ShownFrame {
  std::uint64_t revision = 0;
  std::optional<PointerPosition> pointer;
};

// Decides when the window presents: only when the frame would differ from the last one shown
// (or the window asked to be drawn again), and at most about 60 times a second, so that a
// program that reports progress very often is not slowed by drawing.
class PresentPacer {
 public:
  static constexpr std::int64_t kMinimumIntervalUs = 1'000'000 / 60;

  bool due(std::int64_t nowUs, const ShownFrame& frame) const;
  void presented(std::int64_t nowUs, const ShownFrame& frame);
  // The window was uncovered or resized: what it shows must be drawn again.
  void invalidate() { stale_ = true; }

 private:
  bool everPresented_ = false;
  bool stale_ = false;
  std::int64_t lastPresentUs_ = 0;
  ShownFrame shown_;
};

}  // namespace cascata::host
