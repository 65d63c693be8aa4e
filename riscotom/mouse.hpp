#pragma once
#include <cstdint>
#include <span>

namespace cascata::machine {
class Cpu;
}

namespace cascata::riscotom {

// Bit 0 the left button, bit 1 the right one; the editor always compares the whole mask.
inline constexpr int kLeftAlone = 1, kRightAlone = 2;

struct MouseState {
  int buttons = 0;
  int x = 0, y = 0;
};

struct PressInfo {
  bool leftAloneHeld = false;
  int buttons = 0;  // the whole mask now
  int presses = 0;
  int x = 0, y = 0;  // where the last press was
};

// A screen area, bounds inclusive; a list of them ends with a record whose left x is 0.
struct ScreenRect {
  std::uint16_t leftX, rightX, topY, bottomY;
};

// The editor's calls into the mouse driver (interrupt 33h).
bool mouseSoftReset(machine::Cpu& cpu);
bool mouseReset(machine::Cpu& cpu, int& buttonCount);
void mouseShowCursor(machine::Cpu& cpu, bool shown);
MouseState mouseState(machine::Cpu& cpu);
int mouseX(machine::Cpu& cpu);
int mouseY(machine::Cpu& cpu);
int mouseButtons(machine::Cpu& cpu);
void mouseMoveTo(machine::Cpu& cpu, int x, int y);
void mouseLimitX(machine::Cpu& cpu, int minX, int maxX);
void mouseLimitY(machine::Cpu& cpu, int minY, int maxY);
// button: 0 left, 1 right.
PressInfo mousePressInfo(machine::Cpu& cpu, int button);

// The 1-based number of the first area holding the point, 0 when none does.
int hitTest(std::span<const ScreenRect> areas, int x, int y);

}  // namespace cascata::riscotom
