#pragma once
#include <cstdint>
#include <memory>

#include "platform/machine/cpu.hpp"
#include "platform/machine/device_clock.hpp"
#include "platform/machine/dos_services.hpp"
#include "platform/machine/heap.hpp"
#include "platform/machine/memory.hpp"
#include "platform/machine/port_bus.hpp"
#include "platform/runtime/runtime.hpp"

namespace cascata::machine {

// The bare PC a driver programs: memory, heap, port bus, processor, the vector services of the
// operating system and the clock its devices keep. Devices plug into it; it knows none of them.
class Machine {
 public:
  explicit Machine(rt::Runtime& runtime, std::uint32_t heapStartLinear = Heap::kDefaultStart);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  rt::Runtime& runtime() { return runtime_; }
  ConventionalMemory& memory() { return memory_; }
  Heap& heap() { return heap_; }
  PortBus& ports() { return ports_; }
  Cpu& cpu() { return cpu_; }
  DeviceClock& deviceClock() { return *deviceClock_; }

  // Room for a global of the program that something addresses by far pointer (a record the
  // extended-memory driver reads, a buffer it fills): taken from the program's data segment,
  // below the heap, for the whole run. Throws std::length_error when the segment is full.
  FarPointer reserveGlobal(std::uint32_t sizeBytes);
  static constexpr std::uint32_t kDataSegmentStart = 0x01000;
  static constexpr std::uint32_t kDataSegmentEnd = 0x11000;  // 64 KB

  // What a program does while it waits for a device: with the virtual clock, time jumps to the
  // next device event; with the real clock, the program sleeps until a device event has run
  // (a block of the card done, its interrupt taken), or longestUs at most: a wait for what no
  // event brings (a line of a host serial port, read as it is) names a shorter time. Either
  // way a stop that was asked for happens here and the display stays alive.
  void idle(std::int64_t longestUs = kLongestIdleUs);
  // Longer than the card takes for a half at 8000 samples a second, so that a waiting station
  // wakes for its interrupts and not in between; short enough for the window to stay alive.
  static constexpr std::int64_t kLongestIdleUs = 50'000;

 private:
  rt::Runtime& runtime_;
  RealTimeDeviceClock* realTimeClock_ = nullptr;  // the device clock, when it follows the wall
  ConventionalMemory memory_;
  Heap heap_;
  PortBus ports_;
  Cpu cpu_;
  DosServices dos_;
  std::unique_ptr<DeviceClock> deviceClock_;
  std::uint32_t nextGlobalLinear_ = kDataSegmentStart;
};

}  // namespace cascata::machine
