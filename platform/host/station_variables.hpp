#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cascata::host {

// What of the station a program uses besides its screen, and so which settings it reads: every
// program reads those of the display; a sound-card program those of the card, its sound and
// extended memory; a serial-port program those of the ports and the keying.
struct StationUse {
  bool soundCard = false;
  bool serialPorts = false;
  bool identifies = false;  // sends the station's ID after its transmissions
};

inline constexpr StationUse kWholeStation{true, true, true};

enum class StationPart { Display, SoundCard, SerialPorts, Identification };

struct StationVariable {
  const char* name;
  const char* meaning;  // as --help and the manual page say it
  StationPart part;
};

// Every CASCATA_* setting of the suite, in the order the help lists them.
std::span<const StationVariable> stationVariables();
bool usesPart(const StationUse& use, StationPart part);

// One warning line for each CASCATA_ name among names that is no setting of the suite, naming
// the nearest one; the suite's test harness has names of its own (CASCATA_TEST_...).
std::vector<std::string> misspeltVariableWarnings(const std::string& programName,
                                                  const std::vector<std::string>& names);

// A value as an error line quotes it: the first 200 characters, and how long it was when it
// was longer, so that a pasted file or a runaway script cannot flood the terminal.
std::string quotedValue(std::string_view value);
// The same without the quotes, for a value a line names as it is (a file).
std::string shownValue(std::string_view value);

}  // namespace cascata::host
