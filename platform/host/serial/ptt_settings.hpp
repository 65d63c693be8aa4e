#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace cascata::host {

// CASCATA_PTT_LINES: which output lines key the transmitter and at which level. The program
// keys by raising DTR or RTS; the interface may want either line alone, or the low level.
struct PttLines {
  bool dtr = true;
  bool rts = true;
  bool keyOnLow = false;
  // DTR and RTS as the program wrote them, the faithful default.
  bool asWritten() const { return dtr && rts && !keyOnLow; }
};

// both, rts or dtr, each with an optional leading '-' for the low level, in any case.
bool parsePttLines(std::string_view text, PttLines& lines);
inline constexpr std::string_view kPttLinesTakes = "is none of both, rts, dtr, -both, -rts, -dtr";

// Where CASCATA_PTT=rigctld[:HOST[:PORT]] finds the rig-control daemon.
struct RigctldAddress {
  std::string host = "localhost";
  std::string port = "4532";
};

// CASCATA_PTT: empty keys through the serial lines alone; rigctld, with an optional host and
// port, also keys the rig through the daemon. False, leaving rigctld as it was, for any other.
bool parsePttSetting(std::string_view text, std::optional<RigctldAddress>& rigctld);
inline constexpr std::string_view kPttSettingTakes = "is not rigctld, rigctld:HOST or rigctld:HOST:PORT";

}  // namespace cascata::host
