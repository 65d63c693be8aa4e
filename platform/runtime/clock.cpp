/*
 * Implements a clock that follows the system's time and one that moves only when told to. The
 * virtual clock keeps its events in a map ordered by time and then by id, so the first entry is
 * the next due and events for the same moment run in the order they were scheduled. Actions run
 * inside advanceTo, on the caller's thread.
 */
#include "platform/runtime/clock.hpp"

#include <chrono>
#include <ctime>
#include <thread>

namespace cascata::rt {

namespace {
// The steady clock does not jump when the system's time is set, so elapsed time never runs
// backwards.
std::int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

RealClock::RealClock() : startNs_(steadyNs()) {}

std::int64_t RealClock::nowUs() const { return (steadyNs() - startNs_) / 1000; }

void RealClock::sleepUs(std::int64_t durationUs) {
  if (durationUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(durationUs));
}

std::int64_t RealClock::timeOfDayCs() const {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  // Hundredths within the current second: 987 ms give 98.
  auto cs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
  return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 + cs;
}

VirtualClock::EventId VirtualClock::schedule(std::int64_t atUs, std::function<void()> action) {
  return add(atUs, std::move(action), false);
}

VirtualClock::EventId VirtualClock::scheduleWatch(std::int64_t atUs, std::function<void()> action) {
  return add(atUs, std::move(action), true);
}

VirtualClock::EventId VirtualClock::add(std::int64_t atUs, std::function<void()> action, bool watch) {
  EventId id = nextId_++;
  // A time already past becomes now: with the clock at 500, an event for 300 is queued at 500.
  events_.emplace(Key{atUs < nowUs_ ? nowUs_ : atUs, id}, Event{std::move(action), watch});
  return id;
}

void VirtualClock::cancel(EventId id) {
  for (auto it = events_.begin(); it != events_.end(); ++it) {
    if (it->first.id == id) {
      events_.erase(it);
      return;
    }
  }
}

std::optional<std::int64_t> VirtualClock::nextEventUs() const {
  // With a watch at 100 and an event at 200 this gives 200, and advancing there runs both.
  for (const auto& [key, event] : events_)
    if (!event.watch) return key.atUs;
  return std::nullopt;
}

void VirtualClock::advanceTo(std::int64_t targetUs) {
  // An event may schedule further events, even ones due before the target: take them in turn.
  while (!events_.empty() && events_.begin()->first.atUs <= targetUs) {
    // Taken out of the map before it runs, so an action may schedule or cancel events, even its
    // own id, without destroying itself midway.
    auto node = events_.extract(events_.begin());
    if (node.key().atUs > nowUs_) nowUs_ = node.key().atUs;
    node.mapped().action();
  }
  // An action that advances the clock itself may have gone past the target already; time must not
  // go back.
  if (targetUs > nowUs_) nowUs_ = targetUs;
}

}  // namespace cascata::rt
