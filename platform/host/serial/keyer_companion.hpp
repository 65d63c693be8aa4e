#pragma once
#include <string>

#include "platform/host/serial/ptt_settings.hpp"

namespace cascata::host {

// The keyer that outlives its program: a process of its own (cascata-keyer) that keys the rig
// through rigctld for the program, which speaks to it in lines on its standard input:
//   "key MS"  key the rig; MS is the longest the program may go unheard while it is keyed
//   "unkey"   release it
//   "beat"    the program is still running its loop
// Each key and unkey is answered on standard output, "ok" or "fail WHY". When its input ends
// (the program is gone, by any cause, SIGKILL and a crash included) or the program has gone
// unheard for longer than it allows while the rig may be keyed (stopped, hung), the companion
// releases the rig and ends.
struct KeyerCompanionWords {
  static constexpr const char* kKey = "key";
  static constexpr const char* kUnkey = "unkey";
  static constexpr const char* kBeat = "beat";
  static constexpr const char* kDone = "ok";
  static constexpr const char* kFailed = "fail ";
};

// The companion's whole life, for its main: the program's name for its one line, and the daemon.
int runKeyerCompanion(const std::string& programName, const RigctldAddress& address);

// The companion's executable, beside the programs.
#ifdef _WIN32
inline constexpr const char* kKeyerCompanionFile = "cascata-keyer.exe";
#else
inline constexpr const char* kKeyerCompanionFile = "cascata-keyer";
#endif

}  // namespace cascata::host
