/*
 * Runs device events under the device lock, then releases it and lets the CPU serve interrupts.
 * The virtual clock wraps each action to do this; the real-time clock has a thread that sleeps
 * until its earliest event is due. Where both locks are held, the device lock is taken before
 * queueLock_.
 */
#include "platform/machine/device_clock.hpp"

#include <chrono>

namespace cascata::machine {

DeviceClock::EventId VirtualDeviceClock::schedule(std::int64_t atUs, std::function<void()> action) {
  return clock_.schedule(atUs, withDeviceLock(std::move(action)));
}

DeviceClock::EventId VirtualDeviceClock::scheduleWatch(std::int64_t atUs, std::function<void()> action) {
  return clock_.scheduleWatch(atUs, withDeviceLock(std::move(action)));
}

std::function<void()> VirtualDeviceClock::withDeviceLock(std::function<void()> action) {
  return [this, action = std::move(action)] {
    {
      std::lock_guard lock(ports_.deviceLock());
      action();
    }
    cpu_.serviceInterrupts();
  };
}

// thread_ is the last member declared, so the queue and its locks exist before runEvents starts.
RealTimeDeviceClock::RealTimeDeviceClock(rt::Clock& clock, PortBus& ports, Cpu& cpu)
    : clock_(clock), ports_(ports), cpu_(cpu), thread_([this] { runEvents(); }) {}

// Events still queued are dropped. The caller must not hold the device lock, since the thread may
// need it before it can finish.
RealTimeDeviceClock::~RealTimeDeviceClock() {
  {
    std::lock_guard lock(queueLock_);
    stopping_ = true;
  }
  queueChanged_.notify_all();
  thread_.join();
}

DeviceClock::EventId RealTimeDeviceClock::schedule(std::int64_t atUs, std::function<void()> action) {
  EventId id;
  {
    std::lock_guard lock(queueLock_);
    id = nextId_++;
    // The id makes keys unique, so events due at the same time are all kept and run in scheduling
    // order.
    events_.emplace(Key{atUs, id}, std::move(action));
  }
  queueChanged_.notify_all();
  return id;
}

void RealTimeDeviceClock::cancel(EventId id) {
  // Events run under the device lock, so holding it here means the event is not half-way.
  std::lock_guard deviceLock(ports_.deviceLock());
  std::lock_guard lock(queueLock_);
  std::erase_if(events_, [id](const auto& entry) { return entry.first.id == id; });
}

void RealTimeDeviceClock::runEvents() {
  std::unique_lock lock(queueLock_);
  while (!stopping_) {
    if (events_.empty()) {
      queueChanged_.wait(lock);
      continue;
    }
    std::int64_t waitUs = events_.begin()->first.atUs - clock_.nowUs();
    if (waitUs > 0) {
      queueChanged_.wait_for(lock, std::chrono::microseconds(waitUs));
      continue;
    }
    // The device lock comes first in every path; take it, then look again at the queue.
    lock.unlock();
    {
      std::lock_guard deviceLock(ports_.deviceLock());
      lock.lock();
      // The event may have been cancelled while the queue was unlocked. Here continue frees only
      // the device lock; the queue stays locked, as the loop expects.
      if (stopping_ || events_.empty() || events_.begin()->first.atUs > clock_.nowUs()) continue;
      auto node = events_.extract(events_.begin());
      lock.unlock();
      node.mapped()();
    }
    cpu_.serviceInterrupts();
    lock.lock();
    ++eventsRun_;
    eventRan_.notify_all();
  }
}

void RealTimeDeviceClock::awaitEvent(std::int64_t longestUs) {
  std::unique_lock lock(queueLock_);
  const std::uint64_t seen = eventsRun_;
  eventRan_.wait_for(lock, std::chrono::microseconds(longestUs), [&] { return eventsRun_ != seen || stopping_; });
}

}  // namespace cascata::machine
