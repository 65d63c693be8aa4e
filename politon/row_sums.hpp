#pragma once
#include <cstdint>

#include "politon/tone_kernel.hpp"

namespace cascata::politon {

// The sample of a faded row sum: one unit sine gives amplitude 1000. Sums beyond full scale
// (many lit pixels coming into phase) are clipped, not wrapped into a crack of noise.
std::int16_t toneSample(float sum);

// The steps of a row's sums over a stretch of count samples, each in the kernel asked for
// (which this processor must run).
// sums[i] := the sum of columns[0][i], columns[1][i], ... in that order, rounded to single
// precision after every addition: the lit columns of a row.
void sumColumns(ToneKernel kernel, float* sums, const double* const* columns, int columnCount, int count);
// sums[i] times fade[i], rounded to single precision, and its sample into samples[i].
void fadeToSamples(ToneKernel kernel, float* sums, const float* fade, std::int16_t* samples, int count);
// The largest of the sums, or 0 when none is above 0: what the waveform trace shows.
float largestSum(ToneKernel kernel, const float* sums, int count);

}  // namespace cascata::politon
