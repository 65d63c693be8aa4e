/*
 * Remembers when the last present began and what it showed, to tell whether another is due.
 */
#include "platform/host/window/window_pacing.hpp"

#include <algorithm>

namespace cascata::host {

bool PresentPacer::due(std::int64_t nowUs, const ShownFrame& frame) const {
  if (!everPresented_) return true;
  bool changed = stale_ || frame != shown_;
  return changed && nowUs - lastPresentUs_ >= intervalUs_;
}

void PresentPacer::presented(std::int64_t startUs, std::int64_t costUs, const ShownFrame& frame) {
  everPresented_ = true;
  stale_ = false;
  lastPresentUs_ = startUs;
  // A present that cost 10 ms spaces the next by 50 ms; at 1 ms the minimum holds.
  intervalUs_ = std::max(kMinimumIntervalUs, kIntervalPerPresentCost * costUs);
  shown_ = frame;
}

}  // namespace cascata::host
