/*
 * Queues key bytes first in, first out, with every access under one mutex.
 */
#include "platform/console/keyboard.hpp"

namespace cascata::con {

void Keyboard::push(std::uint8_t byte) {
  std::lock_guard lock(mutex_);
  bytes_.push_back(byte);
}

void Keyboard::pushExtended(std::uint8_t scanCode) {
  std::lock_guard lock(mutex_);
  // Both bytes go in under one lock, so no other thread's key can land between the 0 and its scan
  // code.
  bytes_.push_back(0);
  bytes_.push_back(scanCode);
}

bool Keyboard::empty() const {
  std::lock_guard lock(mutex_);
  return bytes_.empty();
}

std::uint8_t Keyboard::pop() {
  std::lock_guard lock(mutex_);
  if (bytes_.empty()) return 0;
  std::uint8_t byte = bytes_.front();
  bytes_.pop_front();
  return byte;
}

void Keyboard::clear() {
  std::lock_guard lock(mutex_);
  bytes_.clear();
}

}  // namespace cascata::con
