/*
 * Serves a program's mouse calls from the console's pointer state. A call enters dispatch, which
 * picks the function by AX, and the answers go back in the same registers. Reads of the buttons
 * pass through buttonsNow, which lets the host deliver input and spends time, so position and
 * press history are fetched after it. The range kept here is handed to the input on every change
 * and is also used to clamp press positions.
 */
#include "platform/devices/mouse_driver.hpp"

#include <algorithm>
#include <utility>

namespace cascata::dev {

namespace {
constexpr int kButtonMask = (1 << MouseDriver::kButtonCount) - 1;
constexpr std::int64_t kReadCostUs = 100;
constexpr std::int64_t kBackToBackUs = 1000;
}  // namespace

MouseDriver::MouseDriver(machine::Machine& machine, con::MouseInput& input) : machine_(machine), input_(input) {
  input_.setRange(range_.minX, range_.maxX, range_.minY, range_.maxY);
  routine_ = machine.cpu().install([this](machine::Registers& registers) { dispatch(registers); });
  machine::InterruptsDisabled noInterrupts(machine.cpu());
  previousVector_ = machine.cpu().vector(kVector);
  machine.cpu().setVector(kVector, routine_.address());
}

MouseDriver::~MouseDriver() {
  machine::Cpu& cpu = machine_.cpu();
  machine::InterruptsDisabled noInterrupts(cpu);
  if (cpu.vector(kVector) == routine_.address()) cpu.setVector(kVector, previousVector_);
  input_.setPointerShown(false);
}

void MouseDriver::dispatch(machine::Registers& registers) {
  // The whole of AX is compared, so a value such as 0103h matches no function and leaves the
  // registers as they were.
  switch (registers.ax) {
    case 0x00:
    case 0x21: reset(registers); break;
    case 0x01: show(true); break;
    case 0x02: show(false); break;
    case 0x03: state(registers); break;
    case 0x04: moveTo(registers); break;
    case 0x05: pressInfo(registers); break;
    case 0x07: limit(range_.minX, range_.maxX, registers); break;
    case 0x08: limit(range_.minY, range_.maxY, registers); break;
    default: break;
  }
}

void MouseDriver::reset(machine::Registers& registers) {
  range_ = Range{};
  input_.setRange(range_.minX, range_.maxX, range_.minY, range_.maxY);
  // With the full range of 0 to 639 and 0 to 479 this is the point 320, 240.
  input_.moveTo((range_.maxX + 1) / 2, (range_.maxY + 1) / 2);
  // The returned histories are dropped on purpose: taking them is what clears the press counts.
  for (con::MouseButton button : {con::MouseButton::Left, con::MouseButton::Right}) input_.takeHistory(button);
  showLevel_ = -1;
  input_.setPointerShown(false);
  registers.ax = kInstalled;
  registers.bx = kButtonCount;
}

void MouseDriver::show(bool shown) {
  // Showing more often than hiding never makes the pointer need two hides to go.
  showLevel_ = shown ? std::min(showLevel_ + 1, 0) : showLevel_ - 1;
  input_.setPointerShown(showLevel_ == 0);
}

int MouseDriver::buttonsNow() {
  rt::Runtime& runtime = machine_.runtime();
  runtime.host().service(rt::WaitKind::MousePoll);
  // A program that does nothing but read the mouse (waiting for a drag, say) must let time
  // run and the processor rest, as reads of a real driver take their time.
  rt::Clock& clock = runtime.clock();
  if (clock.isVirtual()) {
    clock.sleepUs(kReadCostUs);
  } else {
    const std::int64_t nowUs = clock.nowUs();
    // On a real clock only quick polling is slowed: a read 0.3 ms after the last one sleeps 1 ms,
    // one after 5 ms does not sleep. The initial -1 exempts the first read.
    if (lastReadUs_ >= 0 && nowUs - lastReadUs_ < kBackToBackUs) clock.sleepUs(kBackToBackUs);
    // Taken after the sleep, so the pause itself does not count as time the program spent between
    // reads.
    lastReadUs_ = clock.nowUs();
  }
  return input_.takeButtons() & kButtonMask;
}

void MouseDriver::state(machine::Registers& registers) {
  registers.bx = static_cast<std::uint16_t>(buttonsNow());
  registers.cx = static_cast<std::uint16_t>(input_.x());
  registers.dx = static_cast<std::uint16_t>(input_.y());
}

void MouseDriver::moveTo(machine::Registers& registers) {
  // The registers are read as signed, so FFFFh means -1, not 65535.
  input_.moveTo(static_cast<std::int16_t>(registers.cx), static_cast<std::int16_t>(registers.dx));
}

void MouseDriver::pressInfo(machine::Registers& registers) {
  const int buttons = buttonsNow();
  con::ButtonHistory history;
  // BX is the button asked for here and the press count below, so it must be used before it is
  // overwritten. An unknown button takes no history, and the counts of the real ones remain.
  if (registers.bx < kButtonCount) history = input_.takeHistory(static_cast<con::MouseButton>(registers.bx));
  registers.ax = static_cast<std::uint16_t>(buttons);
  registers.bx = static_cast<std::uint16_t>(std::min(history.presses, 0x7FFF));
  // The clamp needs its lower bound not above the upper one, which limit ensures by swapping.
  registers.cx = static_cast<std::uint16_t>(std::clamp(history.pressX, range_.minX, range_.maxX));
  registers.dx = static_cast<std::uint16_t>(std::clamp(history.pressY, range_.minY, range_.maxY));
}

// low and high refer to one axis of range_, so setRange below already sees the new values together
// with the other axis.
void MouseDriver::limit(int& low, int& high, machine::Registers& registers) {
  int first = static_cast<std::int16_t>(registers.cx);
  int second = static_cast<std::int16_t>(registers.dx);
  if (first > second) std::swap(first, second);
  low = first;
  high = second;
  input_.setRange(range_.minX, range_.maxX, range_.minY, range_.maxY);
}

}  // namespace cascata::dev
