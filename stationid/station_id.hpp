#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/identification_settings.hpp"
#include "stationid/morse.hpp"

namespace cascata::stationid {

using host::IdMode;

// A station's ID as it is sent: the call sign, its form, and the CW's speed and tone.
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

}  // namespace cascata::stationid
