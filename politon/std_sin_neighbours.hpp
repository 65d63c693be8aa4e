#pragma once
#include <cstdint>
#include <span>

namespace cascata::politon {

// So that politon's sounds are the same bytes on every system and C library: they were first
// made with glibc 2.36's std::sin, which at some phases n step of column c (n = 1..4000) gives
// not the double nearest to sin(n step) but its neighbour; the program works each sine out to
// the nearest double and takes the neighbour at exactly these phases. Each entry is
// (c << 13) | (n << 1) | away, where away is 1 when that neighbour lies farther from zero; the
// entries are sorted. tools/sine_neighbours writes the table, comparing every value with a sine
// in quadruple precision, on glibc 2.36 only. Should a C library's sine ever change, the
// checksum of every sine in the column sines test holds (the files stay as they are) and its
// comparison with std::sin is the one that fails: it tells of the change, the table stays.
std::span<const std::uint32_t> stdSinNeighbours();

inline constexpr int stdSinNeighbourColumn(std::uint32_t entry) { return static_cast<int>(entry >> 13); }
inline constexpr int stdSinNeighbourSample(std::uint32_t entry) { return static_cast<int>((entry >> 1) & 0xFFF); }
inline constexpr bool stdSinNeighbourAway(std::uint32_t entry) { return (entry & 1u) != 0; }

}  // namespace cascata::politon
