/*
 * Renders the station's ID once and hands it out only when its schedule says one is due.
 */
#include "politon-live/tx_identification.hpp"

#include "politon-live/frame_capture.hpp"

namespace cascata::live {

TxIdentification::TxIdentification(const host::IdentificationSettings& settings) {
  // An empty call leaves schedule_ unset, so dueAt returns nothing and sent does nothing.
  if (settings.call.empty()) return;
  schedule_.emplace(settings.everyUs);
  sound_ = stationid::idSound({settings.call, settings.mode, {}}, kRateHz);
}

std::span<const std::int16_t> TxIdentification::dueAt(std::int64_t nowUs) const {
  if (!schedule_ || !schedule_->due(nowUs)) return {};
  return sound_;
}

void TxIdentification::sent(std::int64_t nowUs) {
  if (schedule_) schedule_->sent(nowUs);
}

}  // namespace cascata::live
