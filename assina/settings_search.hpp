#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace cascata::assina {

// A key pattern as MMSSTV's settings are searched: its characters are compared at their own
// offsets from a find, and a '?' is a position that is not compared ("TXG??N=" matches a
// seven-character key whose fourth and fifth characters may be anything).
using KeyPattern = std::string_view;

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;

// MMSSTV writes CR LF; an edit on Linux leaves LF alone, and a file may mix the two.
constexpr bool isLineEnd(std::uint8_t byte) { return byte == kCarriageReturn || byte == kLineFeed; }

// The first position p >= start at which the whole pattern lies inside the bytes and matches
// (case-sensitive), or nothing.
std::optional<std::size_t> findPattern(std::span<const std::uint8_t> bytes, std::size_t start, KeyPattern pattern);

// Where a value that begins at start (at most the end of the bytes) ends: the next CR or LF,
// whichever comes first, or the end of the bytes.
std::size_t valueEnd(std::span<const std::uint8_t> bytes, std::size_t start);

}  // namespace cascata::assina
