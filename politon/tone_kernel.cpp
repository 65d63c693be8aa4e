#include "politon/tone_kernel.hpp"

namespace cascata::politon {

namespace {
bool processorRunsAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool haveAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return haveAvx2;
#else
  return false;
#endif
}
}  // namespace

ToneKernel kernelOfThisProcessor(ToneKernel kernel) {
  return kernel == ToneKernel::Avx2 && processorRunsAvx2() ? kernel : ToneKernel::Plain;
}

std::vector<ToneKernel> kernelsOfThisProcessor() {
  std::vector<ToneKernel> kernels{ToneKernel::Plain};
  if (processorRunsAvx2()) kernels.push_back(ToneKernel::Avx2);
  return kernels;
}

}  // namespace cascata::politon
