#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/headless/headless_session.hpp"
#include "riscotom/canvas.hpp"
#include "riscotom/canvas_window.hpp"
#include "riscotom/editor_screen.hpp"
#include "riscotom/riscotom_program.hpp"

namespace cascata::riscotom::testing {

// Script lines that reach the editor's parts: the middle of a button, the inside of a cell.
inline std::string buttonX() { return "540"; }
inline int buttonY(int button) { return 42 + 36 * (button - 1); }
inline int cellX(int column) { return 22 + 5 * (column - 1); }
inline int cellY(int row) { return 338 - 5 * (row - 1); }

inline std::string clickButton(int button) { return "click left 540 " + std::to_string(buttonY(button)) + "\n"; }
// A press held long enough for the editor's pass to see it where it is.
inline std::string pressAt(const std::string& button, int x, int y) {
  return "mouse " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50\npress " + button + "\nwait 50\n";
}
inline std::string moveTo(int x, int y) { return "mouse " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50\n"; }
inline std::string release(const std::string& button) { return "release " + button + "\nwait 50\n"; }
inline std::string clickAt(const std::string& button, int x, int y) { return pressAt(button, x, y) + release(button); }
inline std::string markCell(int row, int column) { return clickAt("left", cellX(column), cellY(row)); }

// One headless run of the editor; the Pc stays for a look at the screen and the texts drawn.
struct EditorRun {
  explicit EditorRun(const std::string& script, const std::function<void(Pc&)>& program = runRiscotom)
      : session(script, "riscotom") {
    status = session.run(program);
  }

  Pc& pc() { return session.pc(); }
  Canvas canvas() { return canvasSnapshot(pc().graphics); }
  const std::vector<gfx::JournalEntry>& journal() { return pc().graphics.journal(); }
  std::size_t countDrawn(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(journal().begin(), journal().end(),
                                                  [&](const gfx::JournalEntry& e) { return e.text == text; }));
  }
  const gfx::JournalEntry* lastDrawn(const std::string& text) {
    auto found = std::find_if(journal().rbegin(), journal().rend(), [&](const gfx::JournalEntry& e) { return e.text == text; });
    return found == journal().rend() ? nullptr : &*found;
  }

  host::HeadlessSession session;
  int status = -1;
};

}  // namespace cascata::riscotom::testing
