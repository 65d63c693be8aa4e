#pragma once
#include <array>
#include <climits>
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

// The pointer the host moves and the mouse driver reads, in screen pixels. The host gives
// absolute positions; the pointer keeps within the range the driver sets, so what the program
// reads and what the display draws are the same point, inside that range.
class MouseInput {
 public:
  // The host's mouse moved, or the driver moved the pointer (held until the host mouse moves
  // again); it lands on the nearest point of the range.
  void moveTo(int x, int y);
  // Bounds inclusive; the pointer is brought inside at once.
  void setRange(int minX, int maxX, int minY, int maxY);
  void press(MouseButton button);
  void release(MouseButton button);

  int x() const;
  int y() const;
  // Bit 0 left, bit 1 right, bit 2 middle.
  int buttons() const;
  // The same for a reader that must not miss a click: a button pressed since the last call
  // counts as down once, even when it is up again already.
  int takeButtons();
  // The history of one button, then counted anew.
  ButtonHistory takeHistory(MouseButton button);

  // Whether the mouse driver shows its pointer; the display draws it over the screen.
  void setPointerShown(bool shown);
  bool pointerShown() const;

 private:
  void placeLocked(int x, int y);

  mutable std::mutex mutex_;
  int x_ = 0, y_ = 0;
  int minX_ = INT_MIN, maxX_ = INT_MAX, minY_ = INT_MIN, maxY_ = INT_MAX;
  int buttons_ = 0;
  int pressedSinceTaken_ = 0;
  bool pointerShown_ = false;
  std::array<ButtonHistory, 3> history_{};
};

}  // namespace cascata::con
