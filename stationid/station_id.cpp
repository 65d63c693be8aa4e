/*
 * Joins the two forms of an ID in sending order: any mode but Cw puts the waterfall picture in,
 * any mode but Waterfall appends the Morse, so Both gets the picture first.
 */
#include "stationid/station_id.hpp"

#include "stationid/waterfall_call.hpp"

namespace cascata::stationid {

std::vector<std::int16_t> idSound(const StationId& id, int rateHz) {
  std::vector<std::int16_t> sound;
  if (id.mode != IdMode::Cw) sound = waterfallSound(id.call, rateHz);
  if (id.mode != IdMode::Waterfall) {
    const std::vector<std::int16_t> cw = morseSound(id.call, id.cw, rateHz);
    sound.insert(sound.end(), cw.begin(), cw.end());
  }
  return sound;
}

}  // namespace cascata::stationid
