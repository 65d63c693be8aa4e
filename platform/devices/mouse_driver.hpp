#pragma once
#include <cstdint>

#include "platform/console/mouse_input.hpp"
#include "platform/machine/cpu.hpp"
#include "platform/machine/machine.hpp"

namespace cascata::dev {

// A two-button mouse driver on interrupt 33h over the host's pointer (MouseInput), in pixels of
// the 640 x 480 graphics screen. It answers AX = 00h and 21h (reset: AX = FFFFh, BX = 2
// buttons, pointer hidden and centred, range the whole screen, press counts cleared), 01h show
// and 02h hide (the usual counter: shown only when every hide has had its show), 03h state
// (BX buttons, CX x, DX y), 04h move to CX, DX, 05h press information for button BX (AX
// buttons now, BX presses since the last call, CX, DX where the last one was) and 07h / 08h
// the x and y range from CX to DX (taken in either order). Every read lets the host run first,
// so the window and the script move the pointer between two reads, and costs a little time.
// A button pressed since the last read is reported down once even if it is up again: the host
// may deliver a quick click whole between two reads, and a program that polls the mask would
// never see it. Press positions are brought
// into the range in force when they are read, like the pointer itself: a program that narrows
// the range never sees a point outside it. Other functions change nothing.
class MouseDriver {
 public:
  static constexpr std::uint8_t kVector = 0x33;
  static constexpr std::uint16_t kInstalled = 0xFFFF;
  static constexpr int kButtonCount = 2;

  MouseDriver(machine::Machine& machine, con::MouseInput& input);
  ~MouseDriver();
  MouseDriver(const MouseDriver&) = delete;
  MouseDriver& operator=(const MouseDriver&) = delete;

 private:
  struct Range {
    int minX = 0, maxX = 639, minY = 0, maxY = 479;
  };
  void dispatch(machine::Registers& registers);
  void reset(machine::Registers& registers);
  void show(bool shown);
  void state(machine::Registers& registers);
  void moveTo(machine::Registers& registers);
  void pressInfo(machine::Registers& registers);
  void limit(int& low, int& high, machine::Registers& registers);
  int buttonsNow();

  machine::Machine& machine_;
  con::MouseInput& input_;
  Range range_;
  int showLevel_ = -1;
  std::int64_t lastReadUs_ = -1;  // 0 shows the pointer; every hide goes one lower
  machine::FarPointer previousVector_;
  machine::InstalledRoutine routine_;
};

}  // namespace cascata::dev
