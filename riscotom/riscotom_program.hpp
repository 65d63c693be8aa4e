#pragma once
#include "platform/graphics_start.hpp"  // kGraphicsErrorStatus, the platform's own

namespace cascata {
struct Pc;
}

namespace cascata::riscotom {

// The whole editor: start-up, the main loop until Esc or Quit, the ending.
void runRiscotom(Pc& pc);

}  // namespace cascata::riscotom
