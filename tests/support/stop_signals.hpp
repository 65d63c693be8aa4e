#pragma once
#include <csignal>
#include <string>
#include <vector>

namespace cascata::test_support {

// The signals that end a program in order, as this system has them: Ctrl+C, kill, the
// terminal closed and Ctrl+\.
inline std::vector<int> orderlyStopSignals() {
  return {SIGINT, SIGTERM,
#ifdef SIGHUP
          SIGHUP, SIGQUIT
#endif
  };
}

inline std::string signalName(int signalNumber) {
  switch (signalNumber) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
#ifdef SIGHUP
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
#endif
    default: return "signal " + std::to_string(signalNumber);
  }
}

}  // namespace cascata::test_support
