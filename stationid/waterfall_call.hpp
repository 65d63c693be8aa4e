#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace cascata::stationid {

// The call sign written on the receiving station's waterfall as politon writes one line of
// text: each character in the small stroked font at size 6, on a 9-pixel pitch, one pixel row
// higher than the one before, read back as 88 tone columns from 1000 Hz to 2400 Hz; every row
// lasts 4000 / 11025 s, its tones faded in and out along a raised cosine over the first and
// last quarter. The bottom row is sent first. At most kWaterfallChars characters are drawn.
inline constexpr std::size_t kWaterfallChars = 10;

// The lit tone columns of each row, bottom row first: rows[r][c] for column c = 0..87.
std::vector<std::vector<bool>> waterfallRows(std::string_view call);

// The rows as sound at rateHz, the loudest row at the ID's peak level.
std::vector<std::int16_t> waterfallSound(std::string_view call, int rateHz);

}  // namespace cascata::stationid
