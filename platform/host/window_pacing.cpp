/*
 * Lets a present through when something changed and enough time has passed since the last one
 * began. Costly presents lengthen that wait, so presented must be told of each one.
 */
#include "platform/host/window_pacing.hpp"

#include <algorithm>

namespace cascata::host {

namespace {

bool samePointer(const std::optional<PointerPosition>& a, const std::optional<PointerPosition>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->x == b->x && a->y == b->y);
}

}  // namespace

bool PresentPacer::due(std::int64_t nowUs, const ShownFrame& frame) const {
  if (!everPresented_) return true;
  bool changed = stale_ || frame.revision != shown_.revision || !samePointer(frame.pointer, shown_.pointer);
  // A change that comes too early is not lost: shown_ stays as it was, so a later call still sees
  // the difference.
  return changed && nowUs - lastPresentUs_ >= intervalUs_;
}

void PresentPacer::presented(std::int64_t startUs, std::int64_t costUs, const ShownFrame& frame) {
  everPresented_ = true;
  stale_ = false;
  lastPresentUs_ = startUs;
  intervalUs_ = std::max(kMinimumIntervalUs, kIntervalPerPresentCost * costUs);
  shown_ = frame;
}

}  // namespace cascata::host
