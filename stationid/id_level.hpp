#pragma once

namespace cascata::stationid {

// The peak of an ID sound, 6 dB below full scale: as loud as a station's pictures usually go,
// with room for a transmitter's audio chain.
inline constexpr double kIdPeak = 16384;

}  // namespace cascata::stationid
