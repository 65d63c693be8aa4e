#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace cascata::rt {

// Time as the program sees it. The real clock follows the wall; the virtual clock moves only
// when the program waits, so headless runs and tests take no wall time and repeat exactly.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowUs() const = 0;
  // Lets the given time pass (virtual: at once, running the device events that fall due).
  virtual void sleepUs(std::int64_t durationUs) = 0;
  virtual bool isVirtual() const = 0;
  // Hundredths of a second since midnight, for seeding random numbers.
  virtual std::int64_t timeOfDayCs() const = 0;
};

class RealClock final : public Clock {
 public:
  RealClock();
  std::int64_t nowUs() const override;
  void sleepUs(std::int64_t durationUs) override;
  bool isVirtual() const override { return false; }
  std::int64_t timeOfDayCs() const override;

 private:
  std::int64_t startNs_;
};

// A virtual clock with a queue of timed events (device models schedule their next step here).
class VirtualClock final : public Clock {
 public:
  using EventId = std::uint64_t;

  std::int64_t nowUs() const override { return nowUs_; }
  void sleepUs(std::int64_t durationUs) override { advanceTo(nowUs_ + durationUs); }
  bool isVirtual() const override { return true; }
  // A virtual run starts at noon, so seeds repeat from run to run.
  std::int64_t timeOfDayCs() const override { return 12 * 360000 + nowUs_ / 10000; }

  EventId schedule(std::int64_t atUs, std::function<void()> action);
  // An event that happens when time passes it but never brings itself forward: a waiting
  // program is not moved on to it (a watchdog's deadline, far off).
  EventId scheduleWatch(std::int64_t atUs, std::function<void()> action);
  void cancel(EventId id);
  // The next event a waiting program may move on to.
  std::optional<std::int64_t> nextEventUs() const;
  // Moves time forward, running every event due by then in time order.
  void advanceTo(std::int64_t targetUs);

 private:
  struct Key {
    std::int64_t atUs;
    EventId id;
    auto operator<=>(const Key&) const = default;
  };
  struct Event {
    std::function<void()> action;
    bool watch;
  };
  EventId add(std::int64_t atUs, std::function<void()> action, bool watch);

  std::int64_t nowUs_ = 0;
  EventId nextId_ = 1;
  std::map<Key, Event> events_;
};

}  // namespace cascata::rt
