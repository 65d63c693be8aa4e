#include "platform/host/window_backend.hpp"

#include "platform/host/window_display.hpp"

namespace cascata::host {

std::unique_ptr<DisplayBackend> createWindowBackend(Pc& pc, std::string& reason) {
  return WindowDisplay::create(pc, reason);
}

}  // namespace cascata::host
