/*
 * Turns wall-clock time into a count of rows by scaling the time since the start; a pause freezes
 * the end of that span, and resuming moves the start forward.
 */
#include "preview/arrival_clock.hpp"

#include <algorithm>
#include <cmath>

namespace cascata::preview {

double ArrivalClock::arrivedMs(std::uint64_t nowMs) const {
  const std::uint64_t until = paused_ ? pausedAtMs_ : nowMs;
  return until > startMs_ ? static_cast<double>(until - startMs_) : 0.0;
}

int ArrivalClock::rowsAt(std::uint64_t nowMs) const {
  return std::min(totalRows_, static_cast<int>(std::floor(arrivedMs(nowMs) * rowsPerMs_)));
}

std::uint64_t ArrivalClock::msUntilNextRow(std::uint64_t nowMs) const {
  if (paused_ || complete(nowMs)) return 0;
  // At 0.125 rows per ms with 20 ms arrived, 2 rows are in and the third is due at 24 ms: wait 4.
  const double nextRowMs = (rowsAt(nowMs) + 1) / rowsPerMs_;
  return static_cast<std::uint64_t>(std::max(1.0, std::ceil(nextRowMs - arrivedMs(nowMs))));
}

void ArrivalClock::togglePause(std::uint64_t nowMs) {
  if (paused_) {
    // The time spent paused did not bring any sound.
    startMs_ += nowMs - pausedAtMs_;
    paused_ = false;
  } else {
    pausedAtMs_ = std::max(nowMs, startMs_);
    paused_ = true;
  }
}

}  // namespace cascata::preview
