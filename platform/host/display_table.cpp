/*
 * Holds the fixed list of display backends, each with a factory that adapts the shared signature
 * to what its backend takes.
 */
#include "platform/host/display_table.hpp"

#include <array>

#include "platform/host/headless/headless_backend.hpp"
#include "platform/host/station_config.hpp"
#include "platform/host/terminal/terminal_backend.hpp"
#include "platform/host/window/window_backend.hpp"

namespace cascata::host {

std::span<const DisplayEntry> displayTable() {
  // Static, because the returned span points into the array. The three flags of an entry are
  // wallClock, needsScreen and textOnly, in that order, and the order of the entries is the
  // default order of trying.
  static const std::array<DisplayEntry, 3> table = {{
      {"terminal", "the text page in the terminal the program was started from, with its keys", true, false, true,
       [](Pc& pc, const StationConfig&, std::string& reason) { return createTerminalBackend(pc, reason); }},
      {"window", "an SDL2 window with the keyboard and mouse", true, true, false,
       [](Pc& pc, const StationConfig& config, std::string& reason) {
         return createWindowBackend(pc, reason, config.keepWindow, config.script);
       }},
      {"headless", "no display: input from the script of CASCATA_SCRIPT, on the virtual clock", false, false, false,
       [](Pc& pc, const StationConfig& config, std::string&) -> std::unique_ptr<DisplayBackend> {
         // Gives no reason, since this factory has no path that returns nullptr.
         return std::make_unique<HeadlessBackend>(pc, config.script);
       }},
  }};
  return table;
}

}  // namespace cascata::host
