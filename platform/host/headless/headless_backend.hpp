#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/host/display_backend.hpp"
#include "platform/host/headless/script_player.hpp"
#include "platform/pc.hpp"

namespace cascata::host {

// Runs a program with no display, its input taken from a script on the virtual clock.
// A command runs when the program has taken all earlier input and polls or waits for an empty
// keyboard (or reads the mouse); "wait" holds the script while the program's time runs.
class HeadlessBackend final : public DisplayBackend {
 public:
  // A program that only polls gets this much of its time after the script's end before the
  // run counts as stuck waiting for input; one that blocks on a key ends at once.
  static constexpr std::int64_t kPollGraceUs = 60'000'000;
  static constexpr int kScriptEndedStatus = 99;

  HeadlessBackend(Pc& pc, std::vector<ScriptCommand> commands);

  void service(rt::WaitKind why) override;
  bool openDisplay(std::string&) override { return true; }
  void showFatalMessage(const std::string&) override {}

 private:
  [[noreturn]] void scriptEnded();

  Pc& pc_;
  ScriptPlayer player_;
  std::int64_t endedAtUs_ = -1;
};

}  // namespace cascata::host
