/*
 * Holds the pointer position, button state and click history that the host writes and the mouse
 * driver reads, all under one mutex. Every new position goes through placeLocked, which keeps it
 * within the range.
 */
#include "platform/console/mouse_input.hpp"

#include <algorithm>

namespace cascata::con {

void MouseInput::moveTo(int x, int y) {
  std::lock_guard lock(mutex_);
  placeLocked(x, y);
}

void MouseInput::setRange(int minX, int maxX, int minY, int maxY) {
  std::lock_guard lock(mutex_);
  minX_ = minX;
  maxX_ = maxX;
  minY_ = minY;
  maxY_ = maxY;
  placeLocked(x_, y_);
}

// The caller must already hold mutex_; it is not recursive, so locking again here would hang. Each
// minimum must not exceed its maximum, as std::clamp requires.
void MouseInput::placeLocked(int x, int y) {
  x_ = std::clamp(x, minX_, maxX_);
  y_ = std::clamp(y, minY_, maxY_);
}

void MouseInput::press(MouseButton button) {
  std::lock_guard lock(mutex_);
  int index = static_cast<int>(button);
  buttons_ |= 1 << index;
  pressedSinceTaken_ |= 1 << index;
  auto& history = history_[index];
  ++history.presses;
  history.pressX = x_;
  history.pressY = y_;
}

void MouseInput::release(MouseButton button) {
  std::lock_guard lock(mutex_);
  int index = static_cast<int>(button);
  buttons_ &= ~(1 << index);
  auto& history = history_[index];
  ++history.releases;
  history.releaseX = x_;
  history.releaseY = y_;
}

int MouseInput::x() const {
  std::lock_guard lock(mutex_);
  return x_;
}

int MouseInput::y() const {
  std::lock_guard lock(mutex_);
  return y_;
}

int MouseInput::buttons() const {
  std::lock_guard lock(mutex_);
  return buttons_;
}

int MouseInput::takeButtons() {
  std::lock_guard lock(mutex_);
  // A left click pressed and released between two calls leaves buttons_ at 0 but
  // pressedSinceTaken_ at 1, so this call returns 1 and the next one 0.
  const int seen = buttons_ | pressedSinceTaken_;
  pressedSinceTaken_ = 0;
  return seen;
}

ButtonHistory MouseInput::takeHistory(MouseButton button) {
  std::lock_guard lock(mutex_);
  auto& history = history_[static_cast<int>(button)];
  ButtonHistory taken = history;
  // Only the counts restart; the last positions stay.
  history.presses = history.releases = 0;
  return taken;
}

void MouseInput::setPointerShown(bool shown) {
  std::lock_guard lock(mutex_);
  pointerShown_ = shown;
}

bool MouseInput::pointerShown() const {
  std::lock_guard lock(mutex_);
  return pointerShown_;
}

}  // namespace cascata::con
