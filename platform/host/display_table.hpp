#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/host/display_backend.hpp"
#include "platform/pc.hpp"

namespace cascata::host {

struct StationConfig;

inline constexpr const char* kDisplayVariable = "CASCATA_DISPLAY";
inline constexpr const char* kDisplayKind = "display";

// One way of showing a Pc's screen and feeding its keyboard and mouse.
struct DisplayEntry {
  const char* name;
  const char* description;
  bool wallClock;    // the program runs on the wall clock; else on the virtual clock
  bool needsScreen;  // needs a display server (DISPLAY or WAYLAND_DISPLAY) to be tried by default
  bool textOnly;     // shows the text page only: for text-mode programs, by default only in a terminal
  // The backend for a Pc made on the entry's clock; nullptr with the reason when it cannot be had.
  std::function<std::unique_ptr<DisplayBackend>(Pc&, const StationConfig&, std::string& reason)> create;
};

// The display backends, in the order tried when CASCATA_DISPLAY names none.
std::span<const DisplayEntry> displayTable();

// What decides which displays a program can have: whether it stays in text mode, and whether
// it was started with a terminal as its standard input and output.
struct ProgramDisplay {
  bool textMode = false;
  bool onTerminal = false;
};

}  // namespace cascata::host
