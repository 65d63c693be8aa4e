#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "platform/machine/cpu.hpp"
#include "platform/machine/port_bus.hpp"
#include "platform/runtime/clock.hpp"

namespace cascata::machine {

// Time for device models: a device schedules its next step (a block of samples done, say).
// Every event runs with the device lock held; afterwards the CPU takes any interrupt it raised.
class DeviceClock {
 public:
  using EventId = std::uint64_t;
  virtual ~DeviceClock() = default;
  virtual std::int64_t nowUs() const = 0;
  virtual EventId schedule(std::int64_t atUs, std::function<void()> action) = 0;
  // An event that waits for time to pass it and never draws a waiting program on to it, for a
  // far-off deadline that would otherwise skip the virtual clock past everything before it.
  virtual EventId scheduleWatch(std::int64_t atUs, std::function<void()> action) {
    return schedule(atUs, std::move(action));
  }
  // Once it returns, the event never runs. Safe to call with the device lock held.
  virtual void cancel(EventId id) = 0;
};

// Device events on the run's virtual clock: they happen when the program lets time pass.
class VirtualDeviceClock final : public DeviceClock {
 public:
  VirtualDeviceClock(rt::VirtualClock& clock, PortBus& ports, Cpu& cpu) : clock_(clock), ports_(ports), cpu_(cpu) {}
  std::int64_t nowUs() const override { return clock_.nowUs(); }
  EventId schedule(std::int64_t atUs, std::function<void()> action) override;
  EventId scheduleWatch(std::int64_t atUs, std::function<void()> action) override;
  void cancel(EventId id) override { clock_.cancel(id); }

 private:
  std::function<void()> withDeviceLock(std::function<void()> action);

  rt::VirtualClock& clock_;
  PortBus& ports_;
  Cpu& cpu_;
};

// Device events on the wall clock, run by a thread of their own: the device's thread, on
// which its interrupts are taken.
class RealTimeDeviceClock final : public DeviceClock {
 public:
  RealTimeDeviceClock(rt::Clock& clock, PortBus& ports, Cpu& cpu);
  ~RealTimeDeviceClock() override;
  RealTimeDeviceClock(const RealTimeDeviceClock&) = delete;
  RealTimeDeviceClock& operator=(const RealTimeDeviceClock&) = delete;

  std::int64_t nowUs() const override { return clock_.nowUs(); }
  EventId schedule(std::int64_t atUs, std::function<void()> action) override;
  void cancel(EventId id) override;

  // Sleeps until the next event has run and the CPU has taken what it raised, or longestUs
  // has passed: a program waiting for a device wakes when something happened, not to look.
  void awaitEvent(std::int64_t longestUs);

 private:
  struct Key {
    std::int64_t atUs;
    EventId id;
    auto operator<=>(const Key&) const = default;
  };
  void runEvents();

  rt::Clock& clock_;
  PortBus& ports_;
  Cpu& cpu_;
  std::mutex queueLock_;
  std::condition_variable queueChanged_;
  std::condition_variable eventRan_;
  std::uint64_t eventsRun_ = 0;
  std::map<Key, std::function<void()>> events_;
  EventId nextId_ = 1;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace cascata::machine
