#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc.hpp"
#include "politon/text_layout.hpp"
#include "politon/tone_matrix.hpp"

namespace cascata::politon::testing {

// A PC of its own on the virtual clock, its graphics screen open, for the units that draw.
struct Drawing {
  Drawing() { pc.graphics.open(); }
  rt::Runtime runtime{"politon", std::make_unique<rt::VirtualClock>()};
  Pc pc{runtime};
};

struct LaidOut {
  std::int32_t rows;
  ToneMatrix matrix;
};

inline LaidOut layOut(const TextLines& lines) {
  Drawing drawing;
  LaidOut result{};
  result.rows = layOutToneText(drawing.pc.graphics, lines, result.matrix);
  return result;
}

// Little-endian 16-bit samples from a byte offset to the end.
inline std::vector<std::int16_t> samplesOf(const std::string& bytes, std::size_t fromByte) {
  std::vector<std::int16_t> samples;
  for (std::size_t i = fromByte; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
  return samples;
}

inline std::uint32_t word32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
  return value;
}

}  // namespace cascata::politon::testing
