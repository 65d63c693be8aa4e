#pragma once
#include <cstdint>

#include "politon/block_buffer.hpp"
#include "politon/row_sums.hpp"
#include "politon/tone_kernel.hpp"
#include "politon/tone_matrix.hpp"
#include "politon/tone_tables.hpp"

namespace cascata::rt {
class WorkerPool;
}

namespace cascata::politon {

class PeakTrace;

// How many workers a sound is worth: the largest takes a few milliseconds on one core, and
// every further thread costs its start and its own fresh stack, so beyond four they cost more
// than they take off. Never more than the processors this process may use.
unsigned synthesisWorkers();

// Row 1 first: 4000 samples per row, each the faded sum of the sines of the row's lit
// columns, every row starting its tones afresh. The blocks go to the buffer's sink, the last
// one padded with zeros; the trace shows the sums. The sums are worked out on the workers in
// the kernel asked for (the plain one where this processor lacks it), the blocks and the
// trace made on this thread.
void synthesizeTones(const ToneMatrix& matrix, const ToneTables& tables, std::int32_t rows, BlockBuffer& buffer,
                     PeakTrace& trace, rt::WorkerPool& workers, ToneKernel kernel = ToneKernel::Avx2);

}  // namespace cascata::politon
