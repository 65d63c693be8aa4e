#include "politon/block_buffer.hpp"

#include <algorithm>

namespace cascata::politon {

void BlockBuffer::flushPadded() {
  std::fill(samples_.begin() + fill_, samples_.end(), std::int16_t{0});
  sink_.emit(samples_);
  fill_ = 0;
}

}  // namespace cascata::politon
