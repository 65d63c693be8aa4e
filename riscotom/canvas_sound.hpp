#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "riscotom/canvas.hpp"
#include "riscotom/tone_tables.hpp"

namespace cascata::gfx {
class Graphics;
}
namespace cascata::rt {
class Runtime;
}

namespace cascata::riscotom {

// The raw samples of one row: the table sines of its white columns added in column order, in
// single precision, then shaped by the rise and fall.
void synthesizeRow(const ToneTables& tables, const Canvas& canvas, int row, std::span<float, kRowSamples> samples);

// Pass 1 over rows 1 .. highestRow (at least 1): its message and 300 progress bars, and the
// level scale, 32000 over the largest positive raw sample, in double precision.
double measureCanvasSound(gfx::Graphics& graphics, rt::Runtime& runtime, const ToneTables& tables,
                          const Canvas& canvas, int highestRow);

// Gets the 3900 samples of one row; false when they could not be written.
using RowSink = std::function<bool(std::span<const std::int16_t>)>;

// Pass 2: the same samples scaled and rounded, handed out a row at a time while the progress
// bars are drawn again; false (and no further row) as soon as the sink fails.
bool writeCanvasSound(gfx::Graphics& graphics, rt::Runtime& runtime, const ToneTables& tables, const Canvas& canvas,
                      int highestRow, double scale, const RowSink& writeRow);

}  // namespace cascata::riscotom
