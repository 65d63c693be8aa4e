#pragma once

namespace cascata::fotosom {

// Whether this processor has the AVX2 and FMA instructions that the vector paths use.
bool processorRunsAvx2();

}  // namespace cascata::fotosom
