#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/host/terminal/host_terminal.hpp"

namespace cascata::host {

// The Windows console a program was started from, taken over while it runs: the page is drawn
// in a screen buffer of its own, shown in place of the one the program found, and the keys are
// read as the console's key events (Ctrl+C still reaches the console control handler). The
// page goes as the painter's virtual-terminal sequences where the console follows them
// (Windows 10 and later), else cell by cell through the console's own calls (older Windows,
// Wine). The buffer found and its modes are never changed, so what goes to standard error
// meanwhile waits there and shows once it is given back. It is given back (that buffer shown
// again, the input modes as they were) on restore, at destruction, and from the handlers of a
// crash and of abort. The code pages are left alone: text goes both ways in UTF-16. One at a
// time in a process.
class ConsoleSession final : public HostTerminal {
 public:
  // Takes over the console of standard input and output; nullptr with the reason when they are
  // not a console.
  static std::unique_ptr<ConsoleSession> openStandardStreams(std::string& reason);
  ~ConsoleSession() override;
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  void restore() override;
  void resume() override;
  bool taken() const override { return taken_; }
  bool takeDisturbed() override;
  TerminalSize size() const override;
  void write(std::string_view bytes) override;
  void draw(TerminalPainter& painter, const gfx::Screen& screen) override;
  std::vector<std::uint8_t> readKeys(int timeoutMs, rt::Clock& clock) override;
  // Key events come whole: no key is ever held back.
  std::int64_t keyDeadlineUs() const override { return -1; }
  int stopStatus() const override;

 private:
  ConsoleSession(void* page, bool followsEscapes) : page_(page), followsEscapes_(followsEscapes) {}
  void takeOver();
  // The page as cells, where the console takes no escape sequences.
  void drawCells(const gfx::Screen& screen);

  void* page_;  // the screen buffer the page is drawn in
  bool followsEscapes_;
  bool taken_ = false;
  bool resized_ = false;
  bool gone_ = false;
  // What the console shows is unknown (taken over, resized): drawCells draws it all again.
  void forget() {
    drawn_.clear();
    cursorRow_ = cursorColumn_ = kUnknown;
  }

  static constexpr int kUnknown = -2;
  // What drawCells last put in the console, and where the cursor is (-1: hidden).
  std::vector<TerminalCell> drawn_;
  int cursorRow_ = kUnknown, cursorColumn_ = kUnknown;
};

}  // namespace cascata::host
