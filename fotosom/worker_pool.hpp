#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cascata::fotosom {

// Threads kept for the whole conversion, so that handing out work that takes a fraction of a
// millisecond does not pay for starting threads each time. While the workers compute, the
// thread that started them is free for other work.
class WorkerPool {
 public:
  using Work = std::function<void(std::size_t begin, std::size_t end)>;

  // workerCount 0: one per processor core; 1: no threads, work runs where it is started.
  explicit WorkerPool(unsigned workerCount = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned size() const { return threads_.empty() ? 1 : static_cast<unsigned>(threads_.size()); }

  // Splits [0, count) into one contiguous part per worker and starts work(begin, end) on each.
  // The previous work must have been waited for.
  void start(std::size_t count, Work work);
  // Returns when the started work is done (at once when there is none).
  void wait();

 private:
  void serve(unsigned index);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  Work work_;
  std::size_t count_ = 0;
  std::size_t generation_ = 0;
  unsigned busy_ = 0;
  bool stopping_ = false;
};

}  // namespace cascata::fotosom
