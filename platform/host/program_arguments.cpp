/*
 * Answers the command line before a program runs. With no arguments answerArguments returns
 * nothing and the run can go on; otherwise it returns the status to exit with, after printing the
 * help or the version or telling the operator that the argument is not taken. printHelp joins the
 * program's own description with the fixed texts on settings and statuses.
 */
#include "platform/host/program_arguments.hpp"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

namespace {

// kStatuses lists this number too, so the two must change together.
constexpr int kBadArgumentStatus = 98;
constexpr const char* kSuiteVersion = "0.1";

// Printed as it stands, without going through wrapped, so its line breaks and columns are kept by
// hand.
constexpr const char* kSettings =
    "Settings, all environment variables (a display or audio list is tried in order):\n"
    "  CASCATA_DISPLAY       window, headless, or terminal for text-mode programs\n"
    "  CASCATA_SCRIPT        a script of keys, text, mouse moves, waits and screenshots that\n"
    "                        drives the run: headless, or a window that the keyboard and\n"
    "                        mouse take over when it has run\n"
    "  CASCATA_AUDIO         device, wav or null; CASCATA_AUDIO_IN and CASCATA_AUDIO_OUT name\n"
    "                        the WAV files of the wav backend\n"
    "  CASCATA_COM1..COM4    a serial device such as /dev/ttyUSB0, loopback, or none\n"
    "  CASCATA_SERIAL_TRACE  a file recording every change of the ports' control lines\n"
    "  CASCATA_SOUND_CARD    sb16 or none\n"
    "  CASCATA_XMS_KB        extended memory in KB (0 to 65535), or none\n"
    "  CASCATA_KEEP_WINDOW   0 closes the window at once when the program ends on a text page\n";

constexpr const char* kStatuses =
    "Exit status:\n"
    "  0        the program ended as it should\n"
    "  2..103   a file could not be read or written, with DOS's code (2 not found, 3 no such\n"
    "           folder, 5 access denied, 100 read error, 101 write error)\n"
    "  98       a bad setting or argument, or nowhere to show the program\n"
    "  99       the script ended while the program waited for input\n"
    "  130, 143 stopped by Ctrl+C (or SIGINT), by SIGTERM\n"
    "  254      the graphics screen could not be started\n";

// The words of text in lines of at most width characters.
std::string wrapped(std::string_view text, std::size_t width) {
  // A word joins the line when the line, one space and the word fit in width. At width 10, "one
  // two three" gives "one two" and "three", as 7 + 1 + 5 is 13. A word longer than width gets a
  // line of its own, uncut. The result ends in a newline even for empty text.
  std::string out, line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
    // Skips the space; after the last word this passes the end of the text and stops the loop.
    start = end + 1;
  }
  return out + line + "\n";
}

void printHelp(const ProgramAbout& about) {
  constexpr std::size_t kLineWidth = 78;
  std::string text = wrapped(std::string(about.name) + ": " + about.purpose, kLineWidth) + "\n";
  text += "Usage: " + std::string(about.name) + "   (no arguments; start it in the folder that holds its files)\n";
  text += "       " + std::string(about.name) + " --help | --version\n\n";
  text += kSettings;
  text += "\n";
  text += kStatuses;
  // The README macros must expand to string literals, since they are joined to their neighbours at
  // compile time.
  text += "\n" + wrapped("The README tells more: " CASCATA_README_SOURCE " in the source tree, " CASCATA_README_INSTALLED
                         " once installed with make install.",
                         kLineWidth);
  std::fputs(text.c_str(), stdout);
}

}  // namespace

std::optional<int> answerArguments(const ProgramAbout& about, int argc, const char* const* argv) {
  if (argc < 2) return std::nullopt;
  const std::string_view first = argv[1];
  // An option counts only when it stands alone: --help with a second argument ends in the message
  // below, which quotes just the first.
  if (argc == 2 && first == "--help") {
    printHelp(about);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::printf("%s (Cascata) %s\n", about.name, kSuiteVersion);
    return 0;
  }
  rt::tellOperator(std::string(about.name) + ": takes no arguments (given \"" + std::string(first) + "\"); " +
                   about.name + " --help says how it is set up");
  return kBadArgumentStatus;
}

}  // namespace cascata::host
