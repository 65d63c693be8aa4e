/*
 * Splits a range into pieces that the pool's threads and the waiting thread claim from one atomic
 * counter. start() publishes the work under the mutex with a new generation number, serve() wakes
 * on that number, and wait() helps out and then blocks until busy_ is zero. The pieces are worked
 * without the lock, so the work must not be replaced before wait() has returned.
 */
#include "fotosom/worker_pool.hpp"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace cascata::fotosom {

namespace {
// The processors this process may run on (a container or taskset may allow fewer than exist).
unsigned usableProcessors() {
#if defined(__linux__)
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
#endif
  // hardware_concurrency() may return 0 when the count is unknown.
  return std::max(1u, std::thread::hardware_concurrency());
}
}  // namespace

WorkerPool::WorkerPool(unsigned workerCount) {
  if (workerCount == 0) workerCount = usableProcessors();
  // The thread that starts the work takes pieces too when it waits: one thread fewer here.
  for (unsigned i = 1; i < workerCount; ++i) threads_.emplace_back([this] { serve(); });
}

WorkerPool::~WorkerPool() {
  wait();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::start(std::size_t count, std::size_t pieceSize, Work work) {
  pieceSize = std::max<std::size_t>(1, pieceSize);
  if (threads_.empty()) {
    for (std::size_t begin = 0; begin < count; begin += pieceSize) work(begin, std::min(count, begin + pieceSize));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    work_ = std::move(work);
    count_ = count;
    pieceSize_ = pieceSize;
    nextPiece_.store(0);
    // Counts every pool thread, even one that will find no piece left, so at zero none is still
    // reading work_ or count_.
    busy_ = static_cast<unsigned>(threads_.size());
    ++generation_;
  }
  wake_.notify_all();
}

void WorkerPool::takePieces() {
  for (;;) {
    // With 1000 items by 64 the last piece runs from 960 to 1000; later claims get 1024 or more
    // and return.
    const std::size_t begin = nextPiece_.fetch_add(pieceSize_);
    if (begin >= count_) return;
    work_(begin, std::min(count_, begin + pieceSize_));
  }
}

void WorkerPool::wait() {
  if (threads_.empty()) return;
  {
    std::lock_guard lock(mutex_);
    if (busy_ == 0) return;
  }
  takePieces();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
}

void WorkerPool::serve() {
  std::size_t seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // Comparing generations catches work whose notification came before this thread began to
      // wait.
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    takePieces();
    std::lock_guard lock(mutex_);
    if (--busy_ == 0) done_.notify_all();
  }
}

}  // namespace cascata::fotosom
