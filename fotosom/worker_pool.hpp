#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cascata::fotosom {

// Threads kept for the whole conversion, so that handing out work that takes a fraction of a
// millisecond does not pay for starting threads each time. Work is taken in small pieces
// from a shared counter, so a worker the system sets aside for a moment holds nobody up; the
// thread that started the work is free meanwhile and joins in when it waits.
class WorkerPool {
 public:
  using Work = std::function<void(std::size_t begin, std::size_t end)>;

  // workerCount threads take part, the one that waits among them; 0: one per processor this
  // process may use; 1: no threads of its own, work runs where it is started.
  explicit WorkerPool(unsigned workerCount = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned size() const { return static_cast<unsigned>(threads_.size()) + 1; }

  // Starts work(begin, end) over [0, count) in pieces of at most pieceSize. The previous work
  // must have been waited for.
  void start(std::size_t count, std::size_t pieceSize, Work work);
  // Takes pieces until none is left, then returns when every piece is done.
  void wait();

 private:
  void serve();
  void takePieces();

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  Work work_;
  std::size_t count_ = 0;
  std::size_t pieceSize_ = 1;
  std::atomic<std::size_t> nextPiece_{0};
  std::size_t generation_ = 0;
  unsigned busy_ = 0;
  bool stopping_ = false;
};

}  // namespace cascata::fotosom
