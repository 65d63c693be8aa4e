/*
 * Hands out pieces through one atomic counter, nextPiece_, on which the pool threads in serve and
 * the waiting thread in waitFor both draw through takePiece. start publishes the work under mutex_
 * and raises generation_ to wake the threads; pieceDone_ tells that a piece has ended, busy_ that
 * threads still hold the work. start, waitFor, wait and abandon belong to one thread at a time, as
 * piecesSeenDone_ is neither atomic nor locked.
 */
#include "platform/runtime/worker_pool.hpp"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace cascata::rt {

namespace {
// The processors this process may run on (a container or taskset may allow fewer than exist).
unsigned usableProcessors() {
#if defined(__linux__)
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
#endif
  // hardware_concurrency may answer 0 when the number is not known, and a pool needs at least one
  // worker.
  return std::max(1u, std::thread::hardware_concurrency());
}
}  // namespace

WorkerPool::WorkerPool(unsigned workerCount) : workerCount_(workerCount == 0 ? usableProcessors() : workerCount) {}

WorkerPool::~WorkerPool() {
  abandon();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::start(std::size_t count, std::size_t pieceSize, Work work) {
  // The thread that waits takes pieces too: one thread fewer here.
  if (threads_.empty())
    for (unsigned i = 1; i < workerCount_; ++i) threads_.emplace_back([this] { serve(); });
  std::lock_guard lock(mutex_);
  work_ = std::move(work);
  count_ = count;
  pieceSize_ = std::max<std::size_t>(1, pieceSize);
  // Rounds up: 1000 by 64 gives 16 pieces. A count of 0 gives none, and waitFor then has nothing
  // to wait for.
  pieces_ = (count + pieceSize_ - 1) / pieceSize_;
  pieceDone_ = std::make_unique<std::atomic<int>[]>(pieces_);
  piecesSeenDone_ = 0;
  nextPiece_.store(0);
  if (threads_.empty()) return;
  // Threads count as busy before they wake, so waitUntilIdle cannot pass until each has come round
  // through serve.
  busy_ = static_cast<unsigned>(threads_.size());
  ++generation_;
  wake_.notify_all();
}

bool WorkerPool::takePiece() {
  const std::size_t piece = nextPiece_.fetch_add(1);
  if (piece >= pieces_) return false;
  const std::size_t begin = piece * pieceSize_;
  work_(begin, std::min(count_, begin + pieceSize_));
  // Flag, then look for a sleeper, both sequentially consistent: either this thread sees the
  // waiting thread's mark or that thread sees the flag before it sleeps.
  pieceDone_[piece].store(1);
  // Taking the lock below orders the notify against the sleeper: one that falls between its test
  // of the flag and its sleep would be lost.
  if (awaitingPiece_.load()) {
    { std::lock_guard lock(mutex_); }
    pieceFinished_.notify_all();
  }
  return true;
}

void WorkerPool::waitForPiece(const std::atomic<int>& done) {
  std::unique_lock lock(mutex_);
  awaitingPiece_.store(true);
  pieceFinished_.wait(lock, [&] { return done.load() != 0; });
  awaitingPiece_.store(false);
}

void WorkerPool::waitFor(std::size_t end) {
  // Rounds up to whole pieces: end 150 with pieces of 100 needs 249 / 100 = 2.
  const std::size_t needed = std::min(pieces_, (std::min(end, count_) + pieceSize_ - 1) / pieceSize_);
  for (; piecesSeenDone_ < needed; ++piecesSeenDone_) {
    std::atomic<int>& done = pieceDone_[piecesSeenDone_];
    while (done.load(std::memory_order_acquire) == 0)
      if (!takePiece()) waitForPiece(done);
  }
}

void WorkerPool::wait() {
  // The flags alone are not enough: a thread may still be in takePiece, reading pieces_, which the
  // next start changes.
  waitFor(count_);
  waitUntilIdle();
}

void WorkerPool::abandon() {
  nextPiece_.store(pieces_);
  waitUntilIdle();
}

void WorkerPool::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return busy_ == 0; });
}

void WorkerPool::serve() {
  std::size_t seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // seen and generation_ both begin at 0, so a thread sleeps until the first start, and one
      // slow to begin still finds the number changed.
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    while (takePiece()) {
    }
    std::lock_guard lock(mutex_);
    if (--busy_ == 0) idle_.notify_all();
  }
}

}  // namespace cascata::rt
