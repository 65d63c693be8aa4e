/*
 * Buffers sound between a card that works in whole blocks and a device that takes or delivers
 * amounts of its own. On the playing side, pull switches between silence and sound by comparing
 * the queue with the lead that push last worked out; on the capturing side, push trims the backlog
 * and take settles what was lost. Neither queue locks, so callers on several threads need a lock
 * around them. The time comes in as an argument, and no clock is read here.
 */
#include "platform/host/audio/sound_queues.hpp"

#include <algorithm>

namespace cascata::host {

namespace {
// Moves the oldest samples of the queue into out and silences what is left of out.
std::size_t moveOut(std::deque<std::int16_t>& queued, std::span<std::int16_t> out) {
  const std::size_t count = std::min(out.size(), queued.size());
  std::copy_n(queued.begin(), count, out.begin());
  queued.erase(queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(count));
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), std::int16_t{0});
  return count;
}
}  // namespace

void StallTally::add(const StallTally& other) {
  count += other.count;
  longestUs = std::max(longestUs, other.longestUs);
}

std::string StallTally::report() const {
  if (count == 0) return {};
  return std::to_string(count) + (count == 1 ? " stall" : " stalls") + ", longest " +
         std::to_string((longestUs + 500) / 1000) + " ms";
}

void PlaybackQueue::startTransfer(std::size_t deviceBufferSamples) {
  deviceBufferSamples_ = deviceBufferSamples;
  running_ = true;
  sounding_ = !queued_.empty();
}

void PlaybackQueue::endTransfer(std::int64_t nowUs) {
  running_ = false;
  endStall(nowUs);
  // After a stall the queue may hold less than the lead, and no more blocks are due to complete
  // it, so whatever is there must sound now.
  sounding_ = !queued_.empty();
}

std::size_t PlaybackQueue::leadFor(std::size_t blockSamples) const {
  // With blocks of 4 samples, a device buffer of 4 gives max(16, 4 + 12) = 16, and one of 40 gives
  // max(16, 40 + 12) = 52.
  return std::max(kLeadBlocks * blockSamples, deviceBufferSamples_ + (kLeadBlocks - 1) * blockSamples);
}

void PlaybackQueue::drop() {
  queued_.clear();
  running_ = false;
  sounding_ = false;
  stalled_ = false;
}

bool PlaybackQueue::wantsBlock(std::size_t blockSamples) const {
  return running_ && queued_.size() + blockSamples <= leadFor(blockSamples);
}

void PlaybackQueue::push(std::span<const std::int16_t> block) {
  queued_.insert(queued_.end(), block.begin(), block.end());
  leadSamples_ = leadFor(block.size());
}

void PlaybackQueue::endStall(std::int64_t nowUs) {
  if (!stalled_) return;
  stalled_ = false;
  stalls_.longestUs = std::max(stalls_.longestUs, nowUs - stallStartUs_);
}

void PlaybackQueue::pull(std::span<std::int16_t> out, std::int64_t nowUs) {
  // Before the first push leadSamples_ is 0, which an empty queue would satisfy: the sound would
  // start with nothing to play and count as a stall at once.
  if (!sounding_ && running_ && leadSamples_ > 0 && queued_.size() >= leadSamples_) {
    sounding_ = true;
    endStall(nowUs);
  }
  if (!sounding_) {
    std::fill(out.begin(), out.end(), std::int16_t{0});
    return;
  }
  const std::size_t played = moveOut(queued_, out);
  // A queue that empties exactly at the end of the buffer is no stall yet; the next pull decides,
  // if nothing came in between.
  if (played == out.size()) return;
  sounding_ = false;
  if (running_) {
    stalled_ = true;
    stallStartUs_ = nowUs;
    ++stalls_.count;
  }
}

void CaptureQueue::restart(int rateHz) {
  queued_.clear();
  rateHz_ = rateHz;
  limitSamples_ = static_cast<std::size_t>(std::max(rateHz, 1) * kBacklogMs / 1000);
  droppedSamples_ = 0;
}

void CaptureQueue::push(std::span<const std::int16_t> samples) {
  queued_.insert(queued_.end(), samples.begin(), samples.end());
  if (queued_.size() <= limitSamples_) return;
  const std::size_t excess = queued_.size() - limitSamples_;
  queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(excess));
  droppedSamples_ += excess;
}

void CaptureQueue::take(std::span<std::int16_t> out) {
  // Sound lost before this recording counts only now: a backlog that no recording follows
  // (the program ending, say) lost nothing anybody wanted.
  if (droppedSamples_ > 0) {
    ++stalls_.count;
    // Losses since the last take add up to one stall: 6000 samples at 8000 Hz last 750,000 us.
    stalls_.longestUs =
        std::max(stalls_.longestUs, static_cast<std::int64_t>(droppedSamples_) * 1000000 / std::max(rateHz_, 1));
    droppedSamples_ = 0;
  }
  moveOut(queued_, out);
}

}  // namespace cascata::host
