#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/host/identification_settings.hpp"
#include "stationid/station_id.hpp"

namespace cascata::live {

// The station's ID that ends a transmission when one is due (CASCATA_ID_CALL): after the first
// transmission, and after any that starts when the last ID went out longer ago than the
// interval. Its sound is made once, at the card's rate.
class TxIdentification {
 public:
  TxIdentification() = default;
  explicit TxIdentification(const host::IdentificationSettings& settings);

  // The ID for a transmission that starts now: empty when none is set or none is due.
  std::span<const std::int16_t> dueAt(std::int64_t nowUs) const;
  // The ID went out to its end now.
  void sent(std::int64_t nowUs);

 private:
  std::optional<stationid::IdSchedule> schedule_;
  std::vector<std::int16_t> sound_;
};

}  // namespace cascata::live
