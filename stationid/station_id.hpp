#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/environment.hpp"
#include "stationid/morse.hpp"

namespace cascata::stationid {

// How the station identifies itself: in CW, as its call sign on the waterfall, or both (the
// waterfall first, the CW last, as the rules ask for it at the end).
enum class IdMode { Cw, Waterfall, Both };

bool parseIdMode(std::string_view text, IdMode& mode);
inline constexpr std::string_view kIdModeTakes = "is none of cw, waterfall, both";

// A call sign both forms can send: 1 to 10 letters, digits and '/', as stations sign
// ("PY2XYZ", "PY2XYZ/P"). Empty when it is one, else what is wrong with it.
std::string callSignProblem(std::string_view call);

struct StationId {
  std::string call;
  IdMode mode = IdMode::Cw;
  CwSettings cw;
};

// The ID's sound at rateHz.
std::vector<std::int16_t> idSound(const StationId& id, int rateHz);

// When an ID is due: with the first transmission, and with any transmission that starts when
// the last ID went out longer ago than the interval.
class IdSchedule {
 public:
  explicit IdSchedule(std::int64_t intervalUs) : intervalUs_(intervalUs) {}
  bool due(std::int64_t nowUs) const { return !lastUs_ || nowUs - *lastUs_ > intervalUs_; }
  void sent(std::int64_t nowUs) { lastUs_ = nowUs; }

 private:
  std::int64_t intervalUs_;
  std::optional<std::int64_t> lastUs_;
};

inline constexpr int kDefaultIdEveryMinutes = 10;

// CASCATA_ID_CALL, CASCATA_ID_MODE and CASCATA_ID_EVERY (whole minutes) for a program that
// identifies the station after its transmissions.
struct IdSettings {
  std::optional<StationId> id;  // none without CASCATA_ID_CALL: nothing is sent
  std::int64_t everyUs = std::int64_t{kDefaultIdEveryMinutes} * 60'000'000;
};

struct CheckedIdSettings {
  IdSettings settings;
  // One line per variable that cannot be used, naming it, its value and what it takes.
  std::vector<std::string> problems;
};

CheckedIdSettings readIdSettings(const host::Environment& environment);

}  // namespace cascata::stationid
