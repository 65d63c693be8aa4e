#pragma once

namespace cascata::rt {

// Whether this processor has the AVX2 and FMA instructions that the programs' vector paths use.
bool processorRunsAvx2();

}  // namespace cascata::rt
