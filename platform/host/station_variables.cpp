/*
 * Holds the table of the suite's settings and the helpers that talk to the operator about them.
 * The table serves the callers that list the settings and the search for misspelt names, which
 * compares each unknown CASCATA_ name with every entry and suggests the closest. Each entry also
 * carries the part of the station it belongs to, which usesPart matches against what a program
 * uses. Long names and values are cut to one shared length before they go into a message.
 */
#include "platform/host/station_variables.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace cascata::host {

namespace {

constexpr std::size_t kShownValueCharacters = 200;
constexpr std::string_view kSuitePrefix = "CASCATA_";
// Names with this prefix also begin with the suite's, so they have to be let through separately or
// each would draw a warning.
constexpr std::string_view kTestPrefix = "CASCATA_TEST_";

// A new setting needs an entry here, or setting it would bring the warning that it is no setting
// of Cascata. Among equally near names the earlier entry is the one suggested, so the order
// matters beyond the help.
constexpr std::array kVariables = {
    StationVariable{"CASCATA_DISPLAY", "window, headless, or terminal for text-mode programs (a list is tried in order)",
                    StationPart::Display},
    StationVariable{"CASCATA_SCRIPT",
                    "a script of keys, text, mouse moves, waits and screenshots that drives the run: headless, or a "
                    "window that the keyboard and mouse take over when it has run",
                    StationPart::Display},
    StationVariable{"CASCATA_KEEP_WINDOW", "0 closes the window at once when the program ends on a text page",
                    StationPart::Display},
    StationVariable{"CASCATA_AUDIO", "device, wav or null (a list is tried in order)", StationPart::SoundCard},
    StationVariable{"CASCATA_AUDIO_IN", "the WAV file the wav backend takes as the line input", StationPart::SoundCard},
    StationVariable{"CASCATA_AUDIO_OUT", "the WAV file the wav backend writes the playback into",
                    StationPart::SoundCard},
    StationVariable{"CASCATA_AUDIO_DEVICE", "part of the name of the sound device to play on (cascata devices lists them)",
                    StationPart::SoundCard},
    StationVariable{"CASCATA_AUDIO_INPUT_DEVICE", "part of the name of the sound device to record from",
                    StationPart::SoundCard},
    StationVariable{"CASCATA_SOUND_CARD", "sb16 or none", StationPart::SoundCard},
    StationVariable{"CASCATA_XMS_KB", "extended memory in KB (0 to 65535), or none", StationPart::SoundCard},
    StationVariable{"CASCATA_COM1", "COM1: a serial device such as /dev/ttyUSB0 or COM3, loopback, or none",
                    StationPart::SerialPorts},
    StationVariable{"CASCATA_COM2", "COM2, as CASCATA_COM1", StationPart::SerialPorts},
    StationVariable{"CASCATA_COM3", "COM3, as CASCATA_COM1", StationPart::SerialPorts},
    StationVariable{"CASCATA_COM4", "COM4, as CASCATA_COM1", StationPart::SerialPorts},
    StationVariable{"CASCATA_PTT", "rigctld[:HOST[:PORT]] keys the rig through its control daemon as well",
                    StationPart::SerialPorts},
    StationVariable{"CASCATA_PTT_LINES", "the lines that key the transmitter: both, rts or dtr, - before for active low",
                    StationPart::SerialPorts},
    StationVariable{"CASCATA_SERIAL_TRACE", "a file recording every change of the ports' control lines",
                    StationPart::SerialPorts},
    StationVariable{"CASCATA_ID_CALL", "the station's call sign, sent as its ID after a transmission",
                    StationPart::Identification},
    StationVariable{"CASCATA_ID_MODE", "the ID as cw, waterfall or both", StationPart::Identification},
    StationVariable{"CASCATA_ID_EVERY", "minutes after which a transmission ends with the ID again (10)",
                    StationPart::Identification},
};

// How many single-character edits turn one name into the other.
std::size_t editDistance(std::string_view from, std::string_view to) {
  // The Levenshtein distance, kept in a single row: after pass i, row[j] is the cost of turning
  // the first i characters of from into the first j of to. For "PT" and "PTT" the row goes from 0
  // 1 2 3 to 1 0 1 2 and then 2 1 0 1, so the answer is 1. Two swapped letters count as 2.
  std::vector<std::size_t> row(to.size() + 1);
  for (std::size_t j = 0; j <= to.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= from.size(); ++i) {
    // The value up and to the left, from the pass before. It needs a variable of its own because
    // the row is overwritten in place.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t above = row[j];
      // The cheapest of dropping a character of from, adding one of to, and replacing one by the
      // other, which is free when they are equal.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[to.size()];
}

}  // namespace

std::span<const StationVariable> stationVariables() { return kVariables; }

// The display has no flag in StationUse because every program reads its settings.
bool usesPart(const StationUse& use, StationPart part) {
  switch (part) {
    case StationPart::Display: return true;
    case StationPart::SoundCard: return use.soundCard;
    case StationPart::SerialPorts: return use.serialPorts;
    case StationPart::Identification: return use.identifies;
  }
  // Reached only by a value outside the enumeration. With no default in the switch, a compiler can
  // point out a part added later and not handled.
  return false;
}

std::vector<std::string> misspeltVariableWarnings(const std::string& programName,
                                                  const std::vector<std::string>& names) {
  std::vector<std::string> warnings;
  for (const std::string& name : names) {
    // rfind from position 0 can match only at the start, which makes it a test for a prefix that
    // does not search the rest of the name.
    if (name.rfind(kSuitePrefix, 0) != 0 || name.rfind(kTestPrefix, 0) == 0) continue;
    const StationVariable* nearest = nullptr;
    std::size_t nearestDistance = std::numeric_limits<std::size_t>::max();
    for (const StationVariable& variable : kVariables) {
      const std::size_t distance = editDistance(name, variable.name);
      // Strictly smaller, so the first of several equally near names wins: CASCATA_COM5 is one
      // edit from all four ports, and CASCATA_COM1 is suggested.
      if (distance < nearestDistance) {
        nearest = &variable;
        nearestDistance = distance;
      }
    }
    // Distance 0 is an exact match, a real setting. Case counts, so CASCATA_Com1 is two edits away
    // and is warned about.
    if (nearestDistance == 0) continue;
    warnings.push_back(programName + ": " + name.substr(0, kShownValueCharacters) +
                       " is no setting of Cascata and is left alone; did you mean " + nearest->name + "?");
  }
  return warnings;
}

// A value of exactly 200 characters is shown whole. One of 201 is cut to 200, with the dots inside
// the quotes and "(201 characters)" after them.
std::string quotedValue(std::string_view value) {
  if (value.size() <= kShownValueCharacters) return "\"" + std::string(value) + "\"";
  return "\"" + std::string(value.substr(0, kShownValueCharacters)) + "...\" (" + std::to_string(value.size()) +
         " characters)";
}

std::string shownValue(std::string_view value) {
  if (value.size() <= kShownValueCharacters) return std::string(value);
  return std::string(value.substr(0, kShownValueCharacters)) + "... (" + std::to_string(value.size()) + " characters)";
}

}  // namespace cascata::host
