#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/screen.hpp"
#include "platform/host/terminal/terminal_painter.hpp"
#include "platform/runtime/clock.hpp"

namespace cascata::host {

// The terminal a text-mode program was started from (a Unix terminal, or the Windows console),
// taken over while it runs and given back exactly as it was found at every end.
class HostTerminal {
 public:
  virtual ~HostTerminal() = default;

  // Gives the terminal back as it was found; nothing when it already is.
  virtual void restore() = 0;
  // Takes it over again after a restore (the program goes on after a suspension).
  virtual void resume() = 0;
  virtual bool taken() const = 0;
  // Whether the terminal changed size, or came back after a stop, since the last call.
  virtual bool takeDisturbed() = 0;

  virtual TerminalSize size() const = 0;
  // Sends bytes as the painter makes them: UTF-8 with escape sequences.
  virtual void write(std::string_view bytes) = 0;
  // Brings what the terminal shows to the page as it is now.
  virtual void draw(TerminalPainter& painter, const gfx::Screen& screen) { write(painter.update(screen, size())); }
  // The DOS keys typed, waiting at most timeoutMs for something to come; the clock times keys
  // that are held back.
  virtual std::vector<std::uint8_t> readKeys(int timeoutMs, rt::Clock& clock) = 0;
  // When a key that is held back (an Esc that may begin a sequence) is due, or -1.
  virtual std::int64_t keyDeadlineUs() const = 0;
  // 0 while the terminal is there; once it has gone, the status the program ends with.
  virtual int stopStatus() const = 0;
};

// The terminal of standard input and output; nullptr with the reason when there is none that
// the page can be drawn in.
std::unique_ptr<HostTerminal> openHostTerminal(std::string& reason);
// Whether standard input and output are a terminal, so that the page may be drawn there.
bool standardStreamsAreTerminal();
// Writes the text page a program ended on to standard output (see lastPageText), with its
// colours where that is a terminal that shows them; false when the page is empty.
bool writeLastPage(const gfx::Screen& screen);

}  // namespace cascata::host
