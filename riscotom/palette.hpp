#pragma once

namespace cascata::riscotom {

// The standard colours the editor draws in.
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kLightGrey = 7, kDarkGrey = 8, kLightGreen = 10,
                     kLightCyan = 11, kLightMagenta = 13, kYellow = 14, kWhite = 15;

}  // namespace cascata::riscotom
