#pragma once
#include <string>

namespace cascata::rt {

// Why the program hands control to the host for a moment.
enum class WaitKind {
  KeyPoll,    // the program looks at an empty keyboard and goes on if nothing is there
  KeyWait,    // the program blocks until a key comes
  MousePoll,  // the program reads the mouse
  Delay,      // a pause of the program's own
  Progress,   // long work reports progress: keep the window alive
};

// What the display backend (window or headless script) does for the platform. The platform
// calls it; it never calls the programs.
class HostLink {
 public:
  virtual ~HostLink() = default;
  // Pumps window events or runs the next script commands, and presents the screen at most
  // about 60 times a second. May end the run (script exhausted, window closed).
  virtual void service(WaitKind why) = 0;
  // Makes the display ready for graphics; false with a reason when it cannot be opened.
  virtual bool openDisplay(std::string& reason) = 0;
  // Shows the fatal report of a run-time error (a message box in a window).
  virtual void showFatalMessage(const std::string& line) = 0;
};

// For unit tests and batch work: no display, nothing to pump.
class NullHost final : public HostLink {
 public:
  void service(WaitKind) override {}
  bool openDisplay(std::string&) override { return true; }
  void showFatalMessage(const std::string&) override {}
};

}  // namespace cascata::rt
