#pragma once
#include <cstdint>

#include "politon/block_buffer.hpp"
#include "politon/tone_matrix.hpp"
#include "politon/tone_tables.hpp"

namespace cascata::rt {
class WorkerPool;
}

namespace cascata::politon {

class PeakTrace;

// The sample of a faded row sum: one unit sine gives amplitude 1000. Sums beyond full scale
// (many lit pixels coming into phase) are clipped, not wrapped into a crack of noise.
std::int16_t toneSample(float sum);

// Row 1 first: 4000 samples per row, each the faded sum of the sines of the row's lit
// columns, every row starting its tones afresh. The blocks go to the buffer's sink, the last
// one padded with zeros; every sum goes to the trace. The sums are worked out on the workers,
// the blocks and the trace made on this thread.
void synthesizeTones(const ToneMatrix& matrix, const ToneTables& tables, std::int32_t rows, BlockBuffer& buffer,
                     PeakTrace& trace, rt::WorkerPool& workers);

}  // namespace cascata::politon
