#pragma once
#include <array>
#include <mutex>

namespace cascata::con {

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };

// What one button has done since it was last asked.
struct ButtonHistory {
  int presses = 0;
  int pressX = 0, pressY = 0;  // where the last press happened
  int releases = 0;
  int releaseX = 0, releaseY = 0;
};

// The pointer as the host reports it, in screen pixels, for the mouse driver to read.
class MouseInput {
 public:
  void moveTo(int x, int y);
  void press(MouseButton button);
  void release(MouseButton button);

  int x() const;
  int y() const;
  // Bit 0 left, bit 1 right, bit 2 middle.
  int buttons() const;
  // The history of one button, then counted anew.
  ButtonHistory takeHistory(MouseButton button);

  // Whether the mouse driver shows its pointer; the display draws it over the screen.
  void setPointerShown(bool shown);
  bool pointerShown() const;

 private:
  mutable std::mutex mutex_;
  int x_ = 0, y_ = 0;
  int buttons_ = 0;
  bool pointerShown_ = false;
  std::array<ButtonHistory, 3> history_{};
};

}  // namespace cascata::con
