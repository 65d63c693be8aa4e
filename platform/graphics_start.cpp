/*
 * Success returns silently; a failure builds one line, sends it to the console and the operator,
 * and only then halts with the status.
 */
#include "platform/graphics_start.hpp"

#include <string>

#include "platform/pc.hpp"

namespace cascata {

void startGraphics(Pc& pc) {
  const gfx::GraphResult result = pc.graphics.open();
  if (result == gfx::GraphResult::Ok) return;
  const std::string line = "Graphics error:" + std::string(gfx::graphResultMessage(result));
  pc.console.writeLine(line);
  rt::tellOperator(line);
  pc.runtime.halt(kGraphicsErrorStatus);
}

}  // namespace cascata
