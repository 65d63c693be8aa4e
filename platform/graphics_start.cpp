#include "platform/graphics_start.hpp"

#include <string>

#include "platform/pc.hpp"

namespace cascata {

void startGraphics(Pc& pc) {
  const gfx::GraphResult result = pc.graphics.open();
  if (result == gfx::GraphResult::Ok) return;
  // Once: the text page reaches standard output when the program ends, as DOS left it.
  pc.console.writeLine("Graphics error: " + std::string(gfx::graphResultMessage(result)));
  pc.runtime.halt(kGraphicsErrorStatus);
}

}  // namespace cascata
