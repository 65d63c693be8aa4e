/*
 * Routes port accesses through a table with one handler pointer per port. A claim fills its
 * entries and its end clears them, so a handler must outlive its claim. Reads and writes take the
 * device lock, report to the observer, and give up their hold before the after-access hook runs. A
 * word access moves both bytes under one hold and runs the hook once.
 */
#include "platform/machine/port_bus.hpp"

#include <stdexcept>
#include <string>

namespace cascata::machine {

PortClaim::PortClaim(PortBus& bus, std::uint16_t firstPort, std::uint16_t count, PortHandler& handler)
    : bus_(&bus), firstPort_(firstPort), count_(count) {
  // If this throws, the object was never built and its destructor does not run, so the ports of
  // the earlier claimant stay claimed.
  bus.claim(firstPort, count, handler);
}

PortClaim::PortClaim(PortClaim&& other) noexcept
    : bus_(other.bus_), firstPort_(other.firstPort_), count_(other.count_) {
  // Without this the moved-from object would, at its end, unclaim ports that now belong to this
  // one.
  other.bus_ = nullptr;
}

PortClaim& PortClaim::operator=(PortClaim&& other) noexcept {
  if (this != &other) {
    releaseClaim();
    bus_ = other.bus_;
    firstPort_ = other.firstPort_;
    count_ = other.count_;
    other.bus_ = nullptr;
  }
  return *this;
}

PortClaim::~PortClaim() { releaseClaim(); }

void PortClaim::releaseClaim() {
  if (bus_ != nullptr) bus_->unclaim(firstPort_, count_);
  bus_ = nullptr;
}

PortBus::PortBus() : handlers_(0x10000) {}

void PortBus::claim(std::uint16_t firstPort, std::uint16_t count, PortHandler& handler) {
  std::lock_guard lock(deviceLock_);
  if (std::uint32_t{firstPort} + count > handlers_.size()) throw std::out_of_range("port range");
  // The counter is 32 bits wide because a range that takes in port 0xFFFF ends at 0x10000, which a
  // 16-bit counter never reaches. The whole range is checked before an entry is set, so a refused
  // claim changes nothing.
  for (std::uint32_t port = firstPort; port < std::uint32_t{firstPort} + count; ++port) {
    if (handlers_[port] != nullptr) throw std::logic_error("port " + std::to_string(port) + " claimed twice");
  }
  for (std::uint32_t port = firstPort; port < std::uint32_t{firstPort} + count; ++port) handlers_[port] = &handler;
}

void PortBus::unclaim(std::uint16_t firstPort, std::uint16_t count) {
  std::lock_guard lock(deviceLock_);
  for (std::uint32_t port = firstPort; port < std::uint32_t{firstPort} + count; ++port) handlers_[port] = nullptr;
}

void PortBus::setObserver(Observer observer) {
  std::lock_guard lock(deviceLock_);
  observer_ = std::move(observer);
}

std::uint8_t PortBus::readLocked(std::uint16_t port) {
  PortHandler* handler = handlers_[port];
  std::uint8_t value = handler != nullptr ? handler->readPort(port) : 0xFF;
  if (observer_) observer_({false, port, value});
  return value;
}

void PortBus::writeLocked(std::uint16_t port, std::uint8_t value) {
  // Reported before the handler acts, while a read is reported after it, once its value is known.
  if (observer_) observer_({true, port, value});
  if (PortHandler* handler = handlers_[port]; handler != nullptr) handler->writePort(port, value);
}

std::uint8_t PortBus::readByte(std::uint16_t port) {
  std::uint8_t value;
  {
    std::lock_guard lock(deviceLock_);
    value = readLocked(port);
  }
  if (afterAccess_) afterAccess_();
  return value;
}

void PortBus::writeByte(std::uint16_t port, std::uint8_t value) {
  {
    std::lock_guard lock(deviceLock_);
    writeLocked(port, value);
  }
  if (afterAccess_) afterAccess_();
}

std::uint16_t PortBus::readWord(std::uint16_t port) {
  std::uint16_t value;
  {
    std::lock_guard lock(deviceLock_);
    // Read in a statement of its own to fix the order: the operands of | may be evaluated either
    // way round. The next port after 0xFFFF is 0.
    std::uint8_t low = readLocked(port);
    value = static_cast<std::uint16_t>(low | (readLocked(static_cast<std::uint16_t>(port + 1)) << 8));
  }
  if (afterAccess_) afterAccess_();
  return value;
}

void PortBus::writeWord(std::uint16_t port, std::uint16_t value) {
  {
    std::lock_guard lock(deviceLock_);
    writeLocked(port, static_cast<std::uint8_t>(value & 0xFF));
    writeLocked(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
  }
  if (afterAccess_) afterAccess_();
}

}  // namespace cascata::machine
