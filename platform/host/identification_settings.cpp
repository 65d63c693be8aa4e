/*
 * Reads the station identification settings from the environment and checks them. Each variable is
 * judged on its own: a bad one adds a line to the problems and leaves its default in place, while
 * an unset or empty one is passed over in silence.
 */
#include "platform/host/identification_settings.hpp"

#include <cctype>
#include <charconv>

#include "platform/runtime/ignoring_case.hpp"

namespace cascata::host {

namespace {
// One day, 1440 minutes, is 86,400,000,000 microseconds, which is why the product below is taken
// in 64 bits.
constexpr int kMaxIdEveryMinutes = 24 * 60;
}  // namespace

// On an unknown word mode keeps its value, so the caller's default survives.
bool parseIdMode(std::string_view text, IdMode& mode) {
  if (rt::sameIgnoringCase(text, "cw"))
    mode = IdMode::Cw;
  else if (rt::sameIgnoringCase(text, "waterfall"))
    mode = IdMode::Waterfall;
  else if (rt::sameIgnoringCase(text, "both"))
    mode = IdMode::Both;
  else
    return false;
  return true;
}

// The result is a sentence ending without a subject; readIdentification puts the variable and its
// value before it.
std::string callSignProblem(std::string_view call) {
  if (call.empty()) return "is empty";
  if (call.size() > kMaxCallSignChars) return "is longer than " + std::to_string(kMaxCallSignChars) + " characters";
  // The cast matters because isalnum is undefined for negative values, which a plain char above
  // 127 can have.
  for (char character : call)
    if (!std::isalnum(static_cast<unsigned char>(character)) && character != '/')
      return std::string("has '") + character + "', which is no letter, digit or /";
  return {};
}

IdentificationSettings readIdentification(const Environment& environment, std::vector<std::string>& problems) {
  IdentificationSettings settings;
  const std::string call = environment("CASCATA_ID_CALL");
  const std::string modeText = environment("CASCATA_ID_MODE");
  const std::string everyText = environment("CASCATA_ID_EVERY");
  if (!call.empty()) {
    if (std::string problem = callSignProblem(call); !problem.empty())
      problems.push_back("CASCATA_ID_CALL: \"" + call + "\" " + problem);
    else
      settings.call = call;
  }
  if (!modeText.empty() && !parseIdMode(modeText, settings.mode))
    problems.push_back("CASCATA_ID_MODE: \"" + modeText + "\" " + std::string(kIdModeTakes));
  if (!everyText.empty()) {
    int minutes = 0;
    const auto [end, error] = std::from_chars(everyText.data(), everyText.data() + everyText.size(), minutes);
    // The end check refuses trailing text: "10m" parses as 10 but stops at the m.
    if (error != std::errc() || end != everyText.data() + everyText.size() || minutes < 1 || minutes > kMaxIdEveryMinutes)
      problems.push_back("CASCATA_ID_EVERY: \"" + everyText + "\" is not a number of minutes from 1 to " +
                         std::to_string(kMaxIdEveryMinutes));
    else
      settings.everyUs = std::int64_t{minutes} * 60'000'000;
  }
  return settings;
}

}  // namespace cascata::host
