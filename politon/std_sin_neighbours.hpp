#pragma once
#include <cstdint>
#include <span>

namespace cascata::politon {

// The phases n step of column c (n = 1..4000) at which the C library's sine that politon's
// sounds were first made with (that of glibc 2.36, whose results are not always correctly
// rounded) gives not the double nearest to sin(n step) but its neighbour. Each entry is
// (c << 13) | (n << 1) | away, where away is 1 when that neighbour lies farther from zero;
// the entries are sorted. Found by comparing every value with a sine in quadruple precision;
// the tests compare every value of the program with std::sin where the C library is glibc.
std::span<const std::uint32_t> stdSinNeighbours();

inline constexpr int stdSinNeighbourColumn(std::uint32_t entry) { return static_cast<int>(entry >> 13); }
inline constexpr int stdSinNeighbourSample(std::uint32_t entry) { return static_cast<int>((entry >> 1) & 0xFFF); }
inline constexpr bool stdSinNeighbourAway(std::uint32_t entry) { return (entry & 1u) != 0; }

}  // namespace cascata::politon
