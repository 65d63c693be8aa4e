#pragma once
#include <cstdint>

namespace cascata::machine {

// The registers a call into a driver or service passes and gets back.
struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
  bool carry = false;

  std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
  std::uint8_t al() const { return static_cast<std::uint8_t>(ax & 0xFF); }
  std::uint8_t bl() const { return static_cast<std::uint8_t>(bx & 0xFF); }
  void setAh(std::uint8_t value) { ax = static_cast<std::uint16_t>((ax & 0x00FF) | (value << 8)); }
  void setAl(std::uint8_t value) { ax = static_cast<std::uint16_t>((ax & 0xFF00) | value); }
  void setBl(std::uint8_t value) { bx = static_cast<std::uint16_t>((bx & 0xFF00) | value); }
};

}  // namespace cascata::machine
