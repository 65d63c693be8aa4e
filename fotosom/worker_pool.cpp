#include "fotosom/worker_pool.hpp"

namespace cascata::fotosom {

WorkerPool::WorkerPool(unsigned workerCount) {
  if (workerCount == 0) workerCount = std::max(1u, std::thread::hardware_concurrency());
  if (workerCount == 1) return;
  for (unsigned i = 0; i < workerCount; ++i) threads_.emplace_back([this, i] { serve(i); });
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

void WorkerPool::start(std::size_t count, Work work) {
  if (threads_.empty()) {
    work(0, count);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    work_ = std::move(work);
    count_ = count;
    busy_ = static_cast<unsigned>(threads_.size());
    ++generation_;
  }
  wake_.notify_all();
}

void WorkerPool::wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
}

void WorkerPool::serve(unsigned index) {
  std::size_t seen = 0;
  for (;;) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    const std::size_t parts = threads_.size();
    const std::size_t begin = count_ * index / parts;
    const std::size_t end = count_ * (index + 1) / parts;
    lock.unlock();
    if (begin < end) work_(begin, end);
    lock.lock();
    if (--busy_ == 0) done_.notify_all();
  }
}

}  // namespace cascata::fotosom
