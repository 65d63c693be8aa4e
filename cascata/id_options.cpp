/*
 * Puts the options that shape a station ID on a CLI11 command and builds the check for call signs.
 * Parsed values land straight in the caller's StationId, so that object must live until the parse
 * is over.
 */
#include "cascata/id_options.hpp"

namespace cascata::station {

void addIdOptions(CLI::App& command, stationid::StationId& id) {
  command
      .add_option_function<std::string>(
          "--id-mode",
          [&id](const std::string& text) {
            // The error is thrown so that CLI11 ends the parse with it, as it does for a failed
            // check.
            if (!host::parseIdMode(text, id.mode))
              throw CLI::ValidationError("--id-mode", "\"" + text + "\" " + std::string(host::kIdModeTakes));
          },
          "cw (the default), waterfall (the call sign as politon's text) or both")
      ->type_name("MODE");
  command.add_option("--wpm", id.cw.wpm, "the CW's speed in words per minute (default 20)")
      ->type_name("WPM")
      ->check(CLI::Range(stationid::kMinWpm, stationid::kMaxWpm));
  command.add_option("--tone", id.cw.toneHz, "the CW's tone in Hz (default 1000)")
      ->type_name("HZ")
      ->check(CLI::Range(stationid::kMinToneHz, stationid::kMaxToneHz));
}

CLI::Validator callSignCheck() {
  return CLI::Validator(
      [](std::string& call) {
        const std::string problem = host::callSignProblem(call);
        // An empty string is a CLI11 validator's word for a good value; other text becomes the
        // error.
        return problem.empty() ? std::string() : "the call sign \"" + call + "\" " + problem;
      },
      "CALL");
}

}  // namespace cascata::station
