#pragma once
#include <cstdint>

namespace cascata::preview {

// How many of a waterfall's rows have come in at a moment of the wall clock, for a sound that
// arrives at speed times real time from the clock's start; a pause holds the count.
class ArrivalClock {
 public:
  ArrivalClock(double rowsPerSecond, double speed, int totalRows, std::uint64_t startMs)
      : rowsPerMs_(rowsPerSecond * speed / 1000), totalRows_(totalRows), startMs_(startMs) {}

  int rowsAt(std::uint64_t nowMs) const;
  bool complete(std::uint64_t nowMs) const { return rowsAt(nowMs) >= totalRows_; }
  // How long until the next row comes in (0 when paused or complete: nothing to wait for).
  std::uint64_t msUntilNextRow(std::uint64_t nowMs) const;

  bool paused() const { return paused_; }
  void togglePause(std::uint64_t nowMs);

 private:
  double arrivedMs(std::uint64_t nowMs) const;

  double rowsPerMs_;
  int totalRows_;
  std::uint64_t startMs_;
  bool paused_ = false;
  std::uint64_t pausedAtMs_ = 0;
};

}  // namespace cascata::preview
