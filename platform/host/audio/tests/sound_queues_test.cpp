/*
 * Drives the playback and capture queues by hand, with made-up times and no sound device. Card
 * supplies numbered samples and tops the queue up as long as it wants blocks, while pull plays the
 * part of the device. Because the samples count upwards, one comparison with counting shows a gap,
 * a repeat or a wrong order. The stall tallies are checked beside the sound, since silence counts
 * as a stall in some states and not in others.
 */
#include "platform/host/audio/sound_queues.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace cascata::host {
namespace {

constexpr std::size_t kBlock = 4;
// 16 samples. A device buffer of one block leads to the same figure, 4 + 3 * 4, so the tests that
// start with kBlock all wait for this lead.
constexpr std::size_t kLead = PlaybackQueue::kLeadBlocks * kBlock;

// Blocks of a rising count, never 0, so that silence shows apart from sound.
struct Card {
  std::vector<std::int16_t> nextBlock() {
    std::vector<std::int16_t> block(kBlock);
    std::iota(block.begin(), block.end(), next);
    next = static_cast<std::int16_t>(next + kBlock);
    return block;
  }
  // Hands over blocks while the queue wants them, as the card does on the device's pace.
  void fill(PlaybackQueue& queue) {
    while (queue.wantsBlock(kBlock)) queue.push(nextBlock());
  }
  std::int16_t next = 1;
};

std::vector<std::int16_t> pull(PlaybackQueue& queue, std::size_t samples, std::int64_t nowUs) {
  // Filled with -1, which is neither silence nor a sample of the Card, so that a place the queue
  // left unwritten shows up.
  std::vector<std::int16_t> out(samples, -1);
  queue.pull(out, nowUs);
  return out;
}

std::vector<std::int16_t> counting(std::int16_t from, std::size_t samples) {
  std::vector<std::int16_t> values(samples);
  std::iota(values.begin(), values.end(), from);
  return values;
}

TEST(PlaybackQueue, TheSoundStartsOnceTheLeadIsQueuedAndTheLeadStaysSteady) {
  PlaybackQueue queue;
  Card card;
  queue.startTransfer(kBlock);
  EXPECT_TRUE(queue.wantsBlock(kBlock));
  queue.push(card.nextBlock());
  EXPECT_EQ(pull(queue, 6, 0), std::vector<std::int16_t>(6, 0)) << "one block is no lead yet";
  card.fill(queue);
  EXPECT_EQ(queue.queuedSamples(), kLead);
  EXPECT_FALSE(queue.wantsBlock(kBlock));
  std::vector<std::int16_t> heard;
  // The queue swings between two levels: 16 - 6 leaves 10 and one block makes 14; 14 - 6 leaves 8
  // and two blocks make 16. It stays above 12 because a block is wanted as soon as there is room
  // for a whole one.
  for (int turn = 0; turn < 10; ++turn) {
    const std::vector<std::int16_t> out = pull(queue, 6, turn * 1000);
    heard.insert(heard.end(), out.begin(), out.end());
    card.fill(queue);
    EXPECT_GT(queue.queuedSamples(), kLead - kBlock);
    EXPECT_LE(queue.queuedSamples(), kLead);
  }
  EXPECT_EQ(heard, counting(1, 60));
  EXPECT_EQ(queue.stalls().count, 0);
}

TEST(PlaybackQueue, AQueueThatRunsDryIsAStallAndTheSoundResumesWhereItStopped) {
  PlaybackQueue queue;
  Card card;
  queue.startTransfer(kBlock);
  card.fill(queue);
  // The device takes more than the lead before the card comes back: the program stalled.
  std::vector<std::int16_t> heard = pull(queue, kLead + 3, 10'000);
  EXPECT_EQ(std::vector<std::int16_t>(heard.begin(), heard.begin() + kLead), counting(1, kLead));
  EXPECT_EQ(std::vector<std::int16_t>(heard.begin() + kLead, heard.end()), std::vector<std::int16_t>(3, 0));
  EXPECT_EQ(queue.stalls().count, 1);
  // The 4 samples queued here are below the lead of 16, so the pull that follows gets silence and
  // leaves them in place.
  queue.push(card.nextBlock());
  EXPECT_EQ(pull(queue, 2, 20'000), std::vector<std::int16_t>(2, 0)) << "silence until the lead is back";
  card.fill(queue);
  EXPECT_EQ(pull(queue, 2, 57'000), counting(static_cast<std::int16_t>(kLead + 1), 2));
  EXPECT_EQ(queue.stalls().count, 1);
  // The stall runs from the pull that ran dry at 10,000 to the one that found the lead again at
  // 57,000. The silent pull at 20,000 neither ends it nor starts another.
  EXPECT_EQ(queue.stalls().longestUs, 47'000);
}

TEST(PlaybackQueue, AtTheEndWhatIsQueuedPlaysOutEvenBelowTheLeadAndSilenceIsNoStall) {
  PlaybackQueue queue;
  Card card;
  queue.startTransfer(kBlock);
  queue.push(card.nextBlock());  // a sound shorter than the lead
  // Ending the transfer with 4 samples queued sets them sounding without the lead of 16.
  queue.endTransfer(0);
  EXPECT_FALSE(queue.wantsBlock(kBlock));
  EXPECT_EQ(pull(queue, kBlock + 2, 1000), (std::vector<std::int16_t>{1, 2, 3, 4, 0, 0}));
  // With the transfer over, an empty queue is the end of the sound, so the tally stays at 0.
  EXPECT_EQ(pull(queue, 3, 2000), std::vector<std::int16_t>(3, 0));
  EXPECT_EQ(queue.stalls().count, 0);

  // The next transfer starts over with a lead of its own.
  queue.startTransfer(kBlock);
  queue.push(card.nextBlock());
  EXPECT_EQ(pull(queue, 2, 3000), std::vector<std::int16_t>(2, 0));
  card.fill(queue);
  // The sound goes on at 5: samples 1 to 4 went out in the first transfer, and the silent pull
  // took nothing from the queue.
  EXPECT_EQ(pull(queue, 2, 4000), counting(5, 2));
}

TEST(PlaybackQueue, ADroppedSoundIsNeverPlayedAndTheNextTransferStartsOver) {
  PlaybackQueue queue;
  Card card;
  queue.startTransfer(kBlock);
  card.fill(queue);
  EXPECT_EQ(pull(queue, 2, 1000), counting(1, 2));
  queue.drop();
  EXPECT_EQ(queue.queuedSamples(), 0u);
  EXPECT_FALSE(queue.wantsBlock(kBlock));
  // The drop also ended the transfer, so this silence is not counted as a stall.
  EXPECT_EQ(pull(queue, kBlock, 2000), std::vector<std::int16_t>(kBlock, 0));
  EXPECT_EQ(queue.stalls().count, 0);

  queue.startTransfer(kBlock);
  queue.push(card.nextBlock());
  EXPECT_EQ(pull(queue, 2, 3000), std::vector<std::int16_t>(2, 0)) << "a lead of its own";
}

TEST(PlaybackQueue, AStallThatTheEndOfTheTransferCutsShortLastsUntilThen) {
  PlaybackQueue queue;
  Card card;
  queue.startTransfer(kBlock);
  card.fill(queue);
  // 17 samples are asked of a queue of 16, so the last one is silence and a stall begins at 1000.
  // The sound never resumes, and endTransfer at 31,000 closes the stall after 30,000.
  pull(queue, kLead + 1, 1000);
  queue.endTransfer(31'000);
  EXPECT_EQ(queue.stalls().count, 1);
  EXPECT_EQ(queue.stalls().longestUs, 30'000);
}

// A device that takes far more than a block at once still finds the lead beyond its buffer.
TEST(PlaybackQueue, ADeviceWithABigBufferGetsALeadBeyondIt) {
  constexpr std::size_t kDeviceBuffer = 10 * kBlock;
  PlaybackQueue queue;
  Card card;
  queue.startTransfer(kDeviceBuffer);
  card.fill(queue);
  // 40 + 3 * 4 = 52 samples, where four blocks alone would be 16 and could not fill the device's
  // buffer once.
  EXPECT_EQ(queue.queuedSamples(), kDeviceBuffer + (PlaybackQueue::kLeadBlocks - 1) * kBlock);
  std::vector<std::int16_t> heard;
  // Each pull takes 40 of the 52 samples and leaves 12; ten blocks then bring the queue back to
  // 52, so it never runs dry.
  for (int turn = 0; turn < 5; ++turn) {
    const std::vector<std::int16_t> out = pull(queue, kDeviceBuffer, turn * 1000);
    heard.insert(heard.end(), out.begin(), out.end());
    card.fill(queue);
  }
  EXPECT_EQ(heard, counting(1, 5 * kDeviceBuffer));
  EXPECT_EQ(queue.stalls().count, 0);
}

TEST(CaptureQueue, RecordingsThatFollowEachOtherGetTheDevicesSoundWithoutAGap) {
  CaptureQueue queue;
  queue.restart(8000);
  queue.push(counting(1, 5));
  EXPECT_TRUE(queue.holds(5));
  EXPECT_FALSE(queue.holds(6));
  std::vector<std::int16_t> first(3), second(3);
  // Takes 1 to 3 and leaves 4 and 5 queued, which the second recording must get before the newly
  // delivered 6.
  queue.take(first);
  queue.push(counting(6, 5));
  queue.take(second);
  EXPECT_EQ(first, counting(1, 3));
  EXPECT_EQ(second, counting(4, 3));
  std::vector<std::int16_t> rest(6, -1);
  queue.take(rest);
  EXPECT_EQ(rest, (std::vector<std::int16_t>{7, 8, 9, 10, 0, 0})) << "silence only after what was delivered";
  EXPECT_EQ(queue.stalls().count, 0);
}

TEST(CaptureQueue, ABacklogPastItsLimitLosesItsOldestSoundCountedAtTheNextRecording) {
  CaptureQueue queue;
  constexpr int kRateHz = 8000;
  const auto limit = static_cast<std::size_t>(kRateHz * CaptureQueue::kBacklogMs / 1000);
  queue.restart(kRateHz);
  // Ten deliveries of 1000 samples meet a limit of 4000, so deliveries 7 to 10 stay and 6000
  // samples go. Each delivery repeats its own number, which tells which one the oldest sample left
  // belongs to.
  for (int delivery = 0; delivery < 10; ++delivery)
    queue.push(std::vector<std::int16_t>(limit / 4, static_cast<std::int16_t>(delivery + 1)));
  EXPECT_TRUE(queue.holds(limit));
  EXPECT_FALSE(queue.holds(limit + 1));
  EXPECT_EQ(queue.stalls().count, 0) << "nothing lost until a recording wanted it";
  std::vector<std::int16_t> taken(1);
  queue.take(taken);
  EXPECT_EQ(taken[0], 7) << "the six oldest deliveries went";
  EXPECT_EQ(queue.stalls().count, 1);
  // Six quarters of the 500 ms limit were lost, which makes 750,000 us in a single stall.
  EXPECT_EQ(queue.stalls().longestUs, CaptureQueue::kBacklogMs * 1000 * 6 / 4);
}

TEST(StallTally, TheReportCountsTheStallsAndGivesTheLongestInMilliseconds) {
  struct Case {
    int count;
    std::int64_t longestUs;
    const char* report;
  };
  // The times round to the nearest millisecond, half upwards: 46,400 us gives 46 and 120,500 us
  // gives 121.
  for (const Case& c : {Case{0, 0, ""}, Case{1, 46'400, "1 stall, longest 46 ms"},
                        Case{3, 120'500, "3 stalls, longest 121 ms"}}) {
    StallTally tally;
    tally.add(StallTally{c.count, c.longestUs});
    // A shorter time added later must not replace the longest one, nor be summed with it.
    tally.add(StallTally{0, c.longestUs / 2});
    EXPECT_EQ(tally.report(), c.report);
  }
}

}  // namespace
}  // namespace cascata::host
