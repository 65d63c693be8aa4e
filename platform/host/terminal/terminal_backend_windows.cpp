#include "platform/host/terminal/terminal_backend.hpp"

namespace cascata::host {

// The Windows console is not taken over yet: text-mode programs use the window there.
std::unique_ptr<DisplayBackend> createTerminalBackend(Pc&, std::string& reason) {
  reason = "the terminal display is not available on Windows: use CASCATA_DISPLAY=window or headless";
  return nullptr;
}

}  // namespace cascata::host
