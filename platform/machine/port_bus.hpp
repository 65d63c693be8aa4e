#pragma once
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/runtime/zeroed_array.hpp"

namespace cascata::machine {

// What a device does with the ports it claims. Called with the machine's device lock held.
class PortHandler {
 public:
  virtual ~PortHandler() = default;
  virtual std::uint8_t readPort(std::uint16_t port) = 0;
  virtual void writePort(std::uint16_t port, std::uint8_t value) = 0;
};

struct PortAccess {
  bool isWrite;
  std::uint16_t port;
  std::uint8_t value;
  bool operator==(const PortAccess&) const = default;
};

class PortBus;

// A claim on a range of ports, given back when the object goes.
class PortClaim {
 public:
  PortClaim() = default;
  PortClaim(PortBus& bus, std::uint16_t firstPort, std::uint16_t count, PortHandler& handler);
  PortClaim(PortClaim&& other) noexcept;
  PortClaim& operator=(PortClaim&& other) noexcept;
  PortClaim(const PortClaim&) = delete;
  PortClaim& operator=(const PortClaim&) = delete;
  ~PortClaim();

 private:
  void releaseClaim();
  PortBus* bus_ = nullptr;
  std::uint16_t firstPort_ = 0;
  std::uint16_t count_ = 0;
};

// The I/O bus: byte and word accesses dispatched to the device that claims the port. A word is
// the byte at the port, then the byte at the next port. Unclaimed ports read FFh and drop writes.
class PortBus {
 public:
  using Observer = std::function<void(const PortAccess&)>;
  // Runs after every access from the program: the CPU looks for interrupts it may now take.
  using AfterAccess = std::function<void()>;

  PortBus();

  std::uint8_t readByte(std::uint16_t port);
  void writeByte(std::uint16_t port, std::uint8_t value);
  std::uint16_t readWord(std::uint16_t port);
  void writeWord(std::uint16_t port, std::uint16_t value);

  // Sees every access in order (tests use it to check a driver port by port).
  void setObserver(Observer observer);
  void setAfterAccess(AfterAccess afterAccess) { afterAccess_ = std::move(afterAccess); }

  // Taken around every port handler and every device event: device state is touched under it.
  std::recursive_mutex& deviceLock() { return deviceLock_; }

 private:
  friend class PortClaim;
  void claim(std::uint16_t firstPort, std::uint16_t count, PortHandler& handler);
  void unclaim(std::uint16_t firstPort, std::uint16_t count);
  std::uint8_t readLocked(std::uint16_t port);
  void writeLocked(std::uint16_t port, std::uint8_t value);

  std::recursive_mutex deviceLock_;
  // A handler for each of the 65536 ports, nearly all of them none.
  rt::ZeroedArray<PortHandler*> handlers_;
  Observer observer_;
  AfterAccess afterAccess_;
};

}  // namespace cascata::machine
