#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/terminal/host_terminal.hpp"
#include "platform/host/terminal/terminal_keys.hpp"

namespace cascata::host {

// The terminal a program was started from, taken over while it runs: keys read raw (no echo,
// no line editing; Ctrl+C and Ctrl+Z still signal), the page drawn on the alternate screen
// with wrapping off. It is given back exactly as it was found (the termios settings, the main
// screen, the cursor) on restore, at destruction, and from a handler of the signals that end a
// process without an orderly end (SIGQUIT, SIGHUP, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL).
// What goes to standard error meanwhile, when that is the same terminal, is held and written
// after the terminal is given back, so that messages are neither lost nor drawn over the page.
// One at a time in a process.
class TerminalSession final : public HostTerminal {
 public:
  // Takes over the terminal of inFd and outFd; nullptr with the reason when they are not a
  // terminal or it cannot be set up.
  static std::unique_ptr<TerminalSession> open(int inFd, int outFd, std::string& reason);
  ~TerminalSession() override;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  void restore() override;
  void resume() override;
  bool taken() const override { return taken_; }
  bool takeDisturbed() override;
  TerminalSize size() const override;
  void write(std::string_view bytes) override;
  std::vector<std::uint8_t> readKeys(int timeoutMs, rt::Clock& clock) override;
  std::int64_t keyDeadlineUs() const override { return keys_.escDeadlineUs(); }
  int stopStatus() const override;

  // What the keyboard sent, waiting at most timeoutMs for something to come (0: not at all).
  std::string read(int timeoutMs);
  // Whether the terminal has gone (the connection dropped, the window closed).
  bool hungUp() const { return hungUp_; }

 private:
  TerminalSession(int inFd, int outFd);
  bool takeOver(std::string& reason);

  int inFd_, outFd_;
  bool taken_ = false;
  bool hungUp_ = false;
  TerminalKeys keys_;
};

}  // namespace cascata::host
