/*
 * Asks an x86 processor once, on the first call, for AVX2 and FMA together and keeps the answer;
 * other processors get false.
 */
#include "platform/runtime/vector_unit.hpp"

namespace cascata::rt {

bool processorRunsAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool haveAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return haveAvx2;
#else
  return false;
#endif
}

}  // namespace cascata::rt
