/*
 * Makes the window display for a Pc and sets keepWindow on it only when creation succeeded,
 * otherwise passing the null on.
 */
#include "platform/host/window_backend.hpp"

#include "platform/host/window_display.hpp"

namespace cascata::host {

std::unique_ptr<DisplayBackend> createWindowBackend(Pc& pc, std::string& reason, bool keepWindow) {
  std::unique_ptr<WindowDisplay> display = WindowDisplay::create(pc, reason);
  if (display) display->setKeepWindow(keepWindow);
  return display;
}

}  // namespace cascata::host
