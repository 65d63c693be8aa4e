#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host/headless/script.hpp"
#include "platform/pc.hpp"

namespace cascata::host {

// Plays a script into a Pc: a command runs when the program has taken all earlier input and
// polls or waits for an empty keyboard (or reads the mouse); "wait" holds the script while the
// program's time runs, on whatever clock the run has.
class ScriptPlayer {
 public:
  ScriptPlayer(Pc& pc, std::vector<ScriptCommand> commands);

  // Runs what is due now; true when every command has run and the program looks for input
  // that the script no longer gives.
  bool feed(rt::WaitKind why);

 private:
  bool runOne(const ScriptCommand& command);  // true when the program must take input first
  void writeFile(const std::string& path, const std::string& content);

  Pc& pc_;
  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
  std::int64_t holdUntilUs_ = -1;
  std::optional<con::MouseButton> clickButton_;
  bool clickSeen_ = false;
};

}  // namespace cascata::host
