#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "riscotom/tone_tables.hpp"

namespace cascata {
struct Pc;
}

namespace cascata::riscotom {

inline constexpr int kNoTool = 0;
inline constexpr int kDrawHelpShown = 13;

// The selected rectangle, its captured image, and the copy floating over the drawing.
struct Selection {
  bool valid = false;
  bool cutAllowed = false;
  bool pasteMode = false;
  int cornerX = 0, cornerY = 0;  // top left, on the grid
  int widthPx = 0, heightPx = 0;
  int lastPlaceX = 0, lastPlaceY = 0;
  std::vector<std::uint8_t> captured;    // the selection, frame included
  std::vector<std::uint8_t> underCopy;  // what the floating copy covers
};

// What the Draw tool painted last, so a held button paints each cell once and a fast stroke
// joins its samples.
struct DrawTrace {
  bool repeat = false;
  int lastX = -1, lastY = -1;
  int lastButtons = 0;
  int strokeColour = -1;  // the colour of a stroke going on, -1 when none
};

// The text cursor: its box (x, y) .. (x + 9, y + 16) and the base of its line.
struct TextCursor {
  int x = 360, y = 420, lineY = 420;
  bool operator==(const TextCursor&) const = default;
};

// Everything one run of the editor keeps.
struct Editor {
  explicit Editor(Pc& pcOfRun);

  Pc& pc;
  ToneTables tables;
  int activeTool = kNoTool;
  int helpState = 0;
  std::string folder;
  Selection selection;
  DrawTrace draw;
  TextCursor cursor;
  bool cursorGreen = true;
};

}  // namespace cascata::riscotom
