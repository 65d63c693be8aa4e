#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/environment.hpp"

namespace cascata::host {

// How the station identifies itself after a transmission: in CW, as its call sign on the
// waterfall, or both (the waterfall first, the CW last, as the rules ask for it at the end).
enum class IdMode { Cw, Waterfall, Both };

bool parseIdMode(std::string_view text, IdMode& mode);
inline constexpr std::string_view kIdModeTakes = "is none of cw, waterfall, both";

// The longest call sign: one line of politon's text on the waterfall.
inline constexpr std::size_t kMaxCallSignChars = 10;

// A call sign both forms of the ID can send: 1 to 10 letters, digits and '/', as stations sign
// ("PY2XYZ", "PY2XYZ/P"). Empty when it is one, else what is wrong with it.
std::string callSignProblem(std::string_view call);

inline constexpr int kDefaultIdEveryMinutes = 10;

// CASCATA_ID_CALL, CASCATA_ID_MODE and CASCATA_ID_EVERY (whole minutes), for a program that
// identifies the station after its transmissions.
struct IdentificationSettings {
  std::string call;  // empty: no ID is sent
  IdMode mode = IdMode::Cw;
  std::int64_t everyUs = std::int64_t{kDefaultIdEveryMinutes} * 60'000'000;
};

// The settings, and one line per variable that cannot be used, naming it, its value and what it
// takes.
IdentificationSettings readIdentification(const Environment& environment, std::vector<std::string>& problems);

}  // namespace cascata::host
