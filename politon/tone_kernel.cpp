/*
 * Limits the choice of kernel to what the processor runs: a request for Avx2 falls back to Plain,
 * which needs no check.
 */
#include "politon/tone_kernel.hpp"

#include "platform/runtime/vector_unit.hpp"

namespace cascata::politon {

ToneKernel kernelOfThisProcessor(ToneKernel kernel) {
  return kernel == ToneKernel::Avx2 && rt::processorRunsAvx2() ? kernel : ToneKernel::Plain;
}

std::vector<ToneKernel> kernelsOfThisProcessor() {
  std::vector<ToneKernel> kernels{ToneKernel::Plain};
  if (rt::processorRunsAvx2()) kernels.push_back(ToneKernel::Avx2);
  return kernels;
}

}  // namespace cascata::politon
