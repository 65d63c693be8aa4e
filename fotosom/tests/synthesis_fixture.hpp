#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "fotosom/amplitude_grid.hpp"
#include "fotosom/picture_synthesizer.hpp"
#include "platform/runtime/worker_pool.hpp"
#include "platform/pc.hpp"

namespace cascata::fotosom::testing {

// A grid of the given size whose amplitude at (c, r) comes from the function; rows 0 and
// H + 1 stay silent.
inline AmplitudeGrid makeGrid(int width, int height, const std::function<int(int, int)>& amplitude) {
  AmplitudeGrid grid;
  grid.width = width;
  grid.height = height;
  for (int r = 1; r <= height; ++r)
    for (int c = 1; c <= width; ++c) grid.set(c, r, amplitude(c, r));
  return grid;
}

using fotosom::largestRowSum;

// A synthesizer on a screen of its own, with no display behind it.
struct SynthesisBench {
  explicit SynthesisBench(unsigned workerCount = 0) : workers(workerCount) { pc.graphics.open(); }

  std::vector<std::int32_t> rawPass(PictureSynthesizer& passSynthesizer) {
    std::vector<std::int32_t> raw;
    passSynthesizer.renderPass(1.0f, 500, [&](std::span<const std::int32_t> segment) {
      raw.insert(raw.end(), segment.begin(), segment.end());
    });
    return raw;
  }

  // The raw values of one whole pass over the grid.
  std::vector<std::int32_t> render(const AmplitudeGrid& grid, int spectralWidthHz, int pixelMs) {
    synthesizer = std::make_unique<PictureSynthesizer>(runtime, pc.graphics, workers);
    synthesizer->prepare(grid, spectralWidthHz, pixelMs, std::max(1, largestRowSum(grid)));
    return rawPass(*synthesizer);
  }

  rt::Runtime runtime{"fotosom", std::make_unique<rt::VirtualClock>()};
  Pc pc{runtime};
  rt::WorkerPool workers;
  std::unique_ptr<PictureSynthesizer> synthesizer;
};

}  // namespace cascata::fotosom::testing
