/*
 * Reaches the mouse driver through software interrupt 0x33. The wrappers pass a function number in
 * AX and arguments in BX, CX and DX through call, and read the answers from the same registers.
 * hitTest needs no driver: it turns a point into the number of a screen area.
 */
#include "riscotom/mouse.hpp"

#include "platform/machine/cpu.hpp"

namespace cascata::riscotom {

namespace {
constexpr std::uint8_t kMouseVector = 0x33;
constexpr std::uint16_t kDriverAnswers = 0xFFFF;

machine::Registers call(machine::Cpu& cpu, std::uint16_t function, std::uint16_t bx = 0, int cx = 0, int dx = 0) {
  machine::Registers registers;
  registers.ax = function;
  registers.bx = bx;
  registers.cx = static_cast<std::uint16_t>(cx);
  registers.dx = static_cast<std::uint16_t>(dx);
  cpu.softwareInterrupt(kMouseVector, registers);
  return registers;
}
}  // namespace

bool mouseSoftReset(machine::Cpu& cpu) { return call(cpu, 0x21).ax == kDriverAnswers; }

bool mouseReset(machine::Cpu& cpu, int& buttonCount) {
  machine::Registers answer = call(cpu, 0x00);
  buttonCount = answer.bx;
  return answer.ax == kDriverAnswers;
}

// The driver counts hides, so each hide needs its own show.
void mouseShowCursor(machine::Cpu& cpu, bool shown) { call(cpu, shown ? 0x01 : 0x02); }

MouseState mouseState(machine::Cpu& cpu) {
  machine::Registers answer = call(cpu, 0x03);
  return {answer.bx, answer.cx, answer.dx};
}

// Each of these asks the driver anew; use mouseState when x and y must belong to the same moment.
int mouseX(machine::Cpu& cpu) { return mouseState(cpu).x; }
int mouseY(machine::Cpu& cpu) { return mouseState(cpu).y; }
int mouseButtons(machine::Cpu& cpu) { return mouseState(cpu).buttons; }

void mouseMoveTo(machine::Cpu& cpu, int x, int y) { call(cpu, 0x04, 0, x, y); }
void mouseLimitX(machine::Cpu& cpu, int minX, int maxX) { call(cpu, 0x07, 0, minX, maxX); }
void mouseLimitY(machine::Cpu& cpu, int minY, int maxY) { call(cpu, 0x08, 0, minY, maxY); }

PressInfo mousePressInfo(machine::Cpu& cpu, int button) {
  machine::Registers answer = call(cpu, 0x05, static_cast<std::uint16_t>(button));
  // The first field is true only when the left button is down by itself.
  return {answer.ax == kLeftAlone, answer.ax, answer.bx, answer.cx, answer.dx};
}

// Areas are numbered from 1, edges included, and the first match wins; 0 means none. An entry with
// leftX 0 ends the table early, so no real area may start at x 0.
int hitTest(std::span<const ScreenRect> areas, int x, int y) {
  for (std::size_t i = 0; i < areas.size() && areas[i].leftX != 0; ++i) {
    const ScreenRect& area = areas[i];
    if (area.leftX <= x && x <= area.rightX && area.topY <= y && y <= area.bottomY) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace cascata::riscotom
