#include "stationid/station_id.hpp"

#include <cctype>
#include <charconv>

#include "stationid/waterfall_call.hpp"

namespace cascata::stationid {

namespace {
constexpr int kMaxIdEveryMinutes = 24 * 60;

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

bool parseIdMode(std::string_view text, IdMode& mode) {
  if (sameIgnoringCase(text, "cw"))
    mode = IdMode::Cw;
  else if (sameIgnoringCase(text, "waterfall"))
    mode = IdMode::Waterfall;
  else if (sameIgnoringCase(text, "both"))
    mode = IdMode::Both;
  else
    return false;
  return true;
}

std::string callSignProblem(std::string_view call) {
  if (call.empty()) return "is empty";
  if (call.size() > kWaterfallChars) return "is longer than " + std::to_string(kWaterfallChars) + " characters";
  for (char character : call)
    if (!std::isalnum(static_cast<unsigned char>(character)) && character != '/')
      return std::string("has '") + character + "', which is no letter, digit or /";
  return {};
}

std::vector<std::int16_t> idSound(const StationId& id, int rateHz) {
  std::vector<std::int16_t> sound;
  if (id.mode != IdMode::Cw) sound = waterfallSound(id.call, rateHz);
  if (id.mode != IdMode::Waterfall) {
    const std::vector<std::int16_t> cw = morseSound(id.call, id.cw, rateHz);
    sound.insert(sound.end(), cw.begin(), cw.end());
  }
  return sound;
}

CheckedIdSettings readIdSettings(const host::Environment& environment) {
  CheckedIdSettings checked;
  const std::string call = environment("CASCATA_ID_CALL");
  const std::string modeText = environment("CASCATA_ID_MODE");
  const std::string everyText = environment("CASCATA_ID_EVERY");
  StationId id;
  id.call = call;
  if (!call.empty())
    if (std::string problem = callSignProblem(call); !problem.empty())
      checked.problems.push_back("CASCATA_ID_CALL: \"" + call + "\" " + problem);
  if (!modeText.empty() && !parseIdMode(modeText, id.mode))
    checked.problems.push_back("CASCATA_ID_MODE: \"" + modeText + "\" " + std::string(kIdModeTakes));
  if (!everyText.empty()) {
    int minutes = 0;
    const auto [end, error] = std::from_chars(everyText.data(), everyText.data() + everyText.size(), minutes);
    if (error != std::errc() || end != everyText.data() + everyText.size() || minutes < 1 || minutes > kMaxIdEveryMinutes)
      checked.problems.push_back("CASCATA_ID_EVERY: \"" + everyText + "\" is not a number of minutes from 1 to " +
                                 std::to_string(kMaxIdEveryMinutes));
    else
      checked.settings.everyUs = std::int64_t{minutes} * 60'000'000;
  }
  if (!call.empty()) checked.settings.id = std::move(id);
  return checked;
}

}  // namespace cascata::stationid
