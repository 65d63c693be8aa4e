#pragma once
#include <vector>

namespace cascata::politon {

// The ways of working out the sound. Every one gives the same samples, bit for bit; the plain
// one is the formula written out, the yardstick of the others.
enum class ToneKernel { Plain, Avx2 };

// kernel if this processor runs it, the plain one otherwise.
ToneKernel kernelOfThisProcessor(ToneKernel kernel);

// The kernels this processor runs, the plain one first.
std::vector<ToneKernel> kernelsOfThisProcessor();

}  // namespace cascata::politon
