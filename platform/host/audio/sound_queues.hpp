#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>

namespace cascata::host {

// Times the sound broke up because the program (or the machine) did not keep up with the
// device: each stall once, however long it lasted, and the longest of them.
struct StallTally {
  int count = 0;
  std::int64_t longestUs = 0;

  void add(const StallTally& other);
  // "n stalls, longest m ms", or empty when the sound never broke up.
  std::string report() const;
};

// The sound between the card and a playing device. The card hands over whole blocks while
// the queue wants them, which keeps a steady lead ahead of the device: kLeadBlocks of the
// card's blocks, or the device's buffer and one block less where the device takes more than a
// block at once. The device takes what its buffer needs. Sound starts only once the lead is queued, so the first
// blocks, which come back to back, are not played as they trickle in. A queue that runs dry
// while the transfer runs is a stall: the device gets silence until the lead is queued again,
// and the sound resumes where it stopped, nothing of it skipped.
class PlaybackQueue {
 public:
  static constexpr std::size_t kLeadBlocks = 4;

  // A transfer begins for a device that takes up to deviceBufferSamples at once; sound still
  // queued from the last one plays on without a break.
  void startTransfer(std::size_t deviceBufferSamples);
  // What is queued plays out; from now on an empty queue is the end of the sound.
  void endTransfer(std::int64_t nowUs);
  bool wantsBlock(std::size_t blockSamples) const;
  void push(std::span<const std::int16_t> block);
  // What is queued goes unplayed, and the transfer is over.
  void drop();
  // The device's share: sound, or silence where there is none to play.
  void pull(std::span<std::int16_t> out, std::int64_t nowUs);

  std::size_t queuedSamples() const { return queued_.size(); }
  const StallTally& stalls() const { return stalls_; }

 private:
  void endStall(std::int64_t nowUs);
  std::size_t leadFor(std::size_t blockSamples) const;

  std::deque<std::int16_t> queued_;
  std::size_t deviceBufferSamples_ = 0;
  std::size_t leadSamples_ = 0;  // for the blocks last pushed
  bool running_ = false;
  bool sounding_ = false;
  bool stalled_ = false;
  std::int64_t stallStartUs_ = 0;
  StallTally stalls_;
};

// The sound a capturing device delivered and the card has not yet taken. Between recordings
// the device goes on listening, so that a recording that follows another carries on where it
// stopped; a backlog beyond kBacklogMs is stale, and its oldest part goes, counted as a stall
// as long as the sound it lost when the next recording takes from the queue.
class CaptureQueue {
 public:
  static constexpr std::int64_t kBacklogMs = 500;

  // Empty, for a device that delivers at rateHz.
  void restart(int rateHz);
  void push(std::span<const std::int16_t> samples);
  bool holds(std::size_t samples) const { return queued_.size() >= samples; }
  // The oldest sound queued, silence after it where there is not enough.
  void take(std::span<std::int16_t> out);

  const StallTally& stalls() const { return stalls_; }

 private:
  std::deque<std::int16_t> queued_;
  int rateHz_ = 0;
  std::size_t limitSamples_ = 0;
  std::size_t droppedSamples_ = 0;  // since the card last took from the queue
  StallTally stalls_;
};

}  // namespace cascata::host
