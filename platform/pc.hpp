#pragma once
#include "platform/console/console.hpp"
#include "platform/console/keyboard.hpp"
#include "platform/console/mouse_input.hpp"
#include "platform/devices/mouse_driver.hpp"
#include "platform/devices/pc_devices.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/graphics/screen.hpp"
#include "platform/machine/machine.hpp"
#include "platform/runtime/runtime.hpp"

namespace cascata {

// The small PC a program runs on: what it can reach of screen, keyboard, mouse and run-time.
// One per run; the host backends fill the keyboard and mouse and show the screen. Its devices
// are those of the configuration handed in (the launcher's, read from the operator's settings).
struct Pc {
  explicit Pc(rt::Runtime& runtimeOfRun, const dev::DevicesConfig& devicesConfig = {})
      : runtime(runtimeOfRun),
        graphics(screen, runtime),
        console(screen, keyboard, runtime),
        machine(runtime),
        devices(machine, devicesConfig),
        mouseDriver(machine, mouse) {}
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  rt::Runtime& runtime;
  gfx::Screen screen;
  con::Keyboard keyboard;
  con::MouseInput mouse;
  gfx::Graphics graphics;
  con::Console console;
  // Memory, ports and interrupts, and the sound card, DMA, interrupt controllers and XMS on them.
  machine::Machine machine;
  dev::PcDevices devices;
  // Interrupt 33h over the mouse the host feeds.
  dev::MouseDriver mouseDriver;
};

}  // namespace cascata
