#pragma once

namespace cascata {
struct Pc;
}

namespace cascata::riscotom {

inline constexpr int kGraphicsErrorStatus = 254;

// The whole editor: start-up, the main loop until Esc or Quit, the ending.
void runRiscotom(Pc& pc);

}  // namespace cascata::riscotom
