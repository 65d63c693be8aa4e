#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/runtime/worker_pool.hpp"
#include "politon-live/live_tables.hpp"
#include "politon-live/tx_window.hpp"

namespace cascata::live {

inline constexpr int kRowSamples = 2900;

// The sound of a window, before its level is set: every row read becomes 2900 samples, each
// the single-precision sum of the table sines of the row's tones, faded in over the first 700
// and out over the last 700. No sine is computed: a lookup and a rounding per tone and sample.
class TxSynthesis {
 public:
  explicit TxSynthesis(const LiveTables& tables) : tables_(tables) {}

  // The sums of rows 1..rows+1, one row after the other. The rows are independent: they are
  // summed side by side on the worker pool.
  std::span<const float> sumRows(const TxWindow& window, std::int32_t rows);

 private:
  void sumRow(const TxWindow& window, std::int32_t row);

  const LiveTables& tables_;
  std::vector<float> sums_;
  rt::WorkerPool workers_;
};

}  // namespace cascata::live
