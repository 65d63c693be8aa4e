/*
 * Joins memory, ports, processor and device clock into one machine, gives out global storage below
 * the heap and passes time for a waiting program. The runtime's clock decides which device clock
 * is built, and idle() waits accordingly.
 */
#include "platform/machine/machine.hpp"

#include <stdexcept>

namespace cascata::machine {

namespace {
std::unique_ptr<DeviceClock> makeDeviceClock(rt::Runtime& runtime, PortBus& ports, Cpu& cpu) {
  if (rt::VirtualClock* virtualClock = runtime.virtualClock())
    return std::make_unique<VirtualDeviceClock>(*virtualClock, ports, cpu);
  return std::make_unique<RealTimeDeviceClock>(runtime.clock(), ports, cpu);
}
}  // namespace

Machine::Machine(rt::Runtime& runtime, std::uint32_t heapStartLinear)
    : runtime_(runtime),
      heap_(heapStartLinear),
      cpu_(memory_, ports_),
      dos_(cpu_),
      deviceClock_(makeDeviceClock(runtime, ports_, cpu_)) {
  if (heapStartLinear < kDataSegmentEnd) throw std::invalid_argument("the heap starts above the data segment");
  // Stays null under a virtual clock; idle() relies on that to choose its wait.
  realTimeClock_ = dynamic_cast<RealTimeDeviceClock*>(deviceClock_.get());
  ports_.setAfterAccess([this] { cpu_.serviceInterrupts(); });
}

FarPointer Machine::reserveGlobal(std::uint32_t sizeBytes) {
  // Whole 16-byte steps keep every returned offset at 0: 20 bytes take 32, so the next global lies
  // two segments higher.
  std::uint32_t aligned = (sizeBytes + 15) / 16 * 16;
  if (aligned > kDataSegmentEnd - nextGlobalLinear_) throw std::length_error("the data segment is full");
  FarPointer at = FarPointer::normalised(nextGlobalLinear_);
  nextGlobalLinear_ += aligned;
  return at;
}

void Machine::idle(std::int64_t longestUs) {
  runtime_.checkStop();
  runtime_.host().service(rt::WaitKind::Progress);
  if (rt::VirtualClock* virtualClock = runtime_.virtualClock()) {
    if (auto nextUs = virtualClock->nextEventUs()) {
      virtualClock->advanceTo(*nextUs);
      return;
    }
  }
  // A virtual clock with no event to move on to also ends here: the sleep advances it by 1 ms, so
  // a watch can still fall due.
  if (realTimeClock_ != nullptr)
    realTimeClock_->awaitEvent(longestUs);
  else
    runtime_.clock().sleepUs(1000);
}

}  // namespace cascata::machine
