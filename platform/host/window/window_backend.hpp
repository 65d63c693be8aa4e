#pragma once
#include <memory>
#include <string>

#include "platform/host/display_backend.hpp"
#include "platform/host/headless/script.hpp"
#include "platform/pc.hpp"

namespace cascata::host {

// An SDL2 window showing the Pc's screen, its keyboard and mouse mapped to DOS codes and to
// screen pixels; nullptr with the reason when no window can be had. With keepWindow, the
// window of a program that ends on a text page stays on it until a key or the close button.
// A script, when given, drives the window first.
std::unique_ptr<DisplayBackend> createWindowBackend(Pc& pc, std::string& reason, bool keepWindow = true,
                                                    std::vector<ScriptCommand> script = {});

}  // namespace cascata::host
