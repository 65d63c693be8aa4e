/*
 * Builds the SDL window display and sets its options before handing it over as a plain
 * DisplayBackend.
 */
#include "platform/host/window/window_backend.hpp"

#include "platform/host/window/window_display.hpp"

namespace cascata::host {

std::unique_ptr<DisplayBackend> createWindowBackend(Pc& pc, std::string& reason, bool keepWindow,
                                                    std::vector<ScriptCommand> script) {
  std::unique_ptr<WindowDisplay> display = WindowDisplay::create(pc, reason);
  if (!display) return display;
  display->setKeepWindow(keepWindow);
  // An empty script stays unset, because a display that holds one ignores the operator's typing
  // and mouse.
  if (!script.empty()) display->setScript(std::move(script));
  return display;
}

}  // namespace cascata::host
