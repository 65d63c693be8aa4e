// Writes politon/std_sin_neighbours.cpp: the phases at which the C library's sine is not the
// correctly rounded value.
//
// politon's samples were first made with glibc 2.36's std::sin, which now and then returns the
// neighbour of the double nearest to the true sine. Other systems and C libraries round
// differently, so the program does not call std::sin: it works the sines out to the nearest
// double itself and then takes the neighbour at exactly these phases, and its files come out
// the same bytes everywhere. The table is the record of what that one C library did.
//
// Run it only where the C library is glibc 2.36 (Debian 12), the one whose sines the pinned
// files hold:  build/tools/cascata_sine_neighbours > politon/std_sin_neighbours.cpp
// If a later C library's sine ever changes, the checksum of every sine in politon's column
// sines test is the one that holds (the files must not move), and its comparison with std::sin
// is the one that then fails and tells of the change; do not regenerate the table there.
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "politon/tone_tables.hpp"

namespace {

constexpr int kRowSamples = 4000;

// sin x rounded once to the nearest double, from a value good to 113 bits.
double correctlyRoundedSin(double x) { return static_cast<double>(sinq(static_cast<__float128>(x))); }

}  // namespace

int main() {
  using namespace cascata::politon;
  const ToneTables tables = makeToneTables();
  std::vector<std::uint32_t> entries;
  for (int c = 1; c <= kToneColumns; ++c)
    for (int n = 1; n <= kRowSamples; ++n) {
      const double x = n * static_cast<double>(tables.toneStep[c]);
      const double library = std::sin(x), nearest = correctlyRoundedSin(x);
      if (library == nearest) continue;
      const bool away = std::fabs(library) > std::fabs(nearest);
      entries.push_back(static_cast<std::uint32_t>(c) << 13 | static_cast<std::uint32_t>(n) << 1 | (away ? 1u : 0u));
    }
  std::printf("// Written by tools/sine_neighbours (build/tools/cascata_sine_neighbours): do not edit.\n");
  std::printf("#include \"politon/std_sin_neighbours.hpp\"\n\n#include <array>\n\nnamespace cascata::politon {\n\n");
  std::printf("namespace {\nconstexpr std::array<std::uint32_t, %zu> kNeighbours = {\n", entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::printf("%s0x%05x,", i % 12 == 0 ? "    " : " ", entries[i]);
    if (i % 12 == 11 || i + 1 == entries.size()) std::printf("\n");
  }
  std::printf("};\n}  // namespace\n\nstd::span<const std::uint32_t> stdSinNeighbours() { return kNeighbours; }\n\n");
  std::printf("}  // namespace cascata::politon\n");
}
