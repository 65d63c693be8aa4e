#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace cascata::rt {

// Threads kept for the whole conversion, so that handing out work does not pay for starting
// threads. Work is cut into pieces that each thread takes, in order, as it finishes the one
// before: there is no barrier, so a worker the system sets aside for a moment holds up only
// whoever waits for its piece. The thread that started the work takes pieces too while it
// waits for the ones it needs next.
class WorkerPool {
 public:
  using Work = std::function<void(std::size_t begin, std::size_t end)>;

  // workerCount threads take part, the one that waits among them; 0: one per processor this
  // process may use; 1: no threads of its own, the work runs where it is waited for. The
  // threads start with the first work, so that a program that never gets so far, or not yet,
  // does not pay for them.
  explicit WorkerPool(unsigned workerCount = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned size() const { return workerCount_; }

  // Hands out work(begin, end) over [0, count) in pieces of at most pieceSize. The previous
  // work must have been waited for or abandoned.
  void start(std::size_t count, std::size_t pieceSize, Work work);
  // Returns when [0, end) is done, taking pieces meanwhile.
  void waitFor(std::size_t end);
  // Returns when every piece is done and no worker holds the work any longer.
  void wait();
  // Pieces nobody has taken are dropped; returns when those taken are done.
  void abandon();

 private:
  void serve();
  // Works one piece, if one is left.
  bool takePiece();
  void waitForPiece(const std::atomic<int>& done);
  void waitUntilIdle();

  unsigned workerCount_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  Work work_;
  std::size_t count_ = 0;
  std::size_t pieceSize_ = 1;
  std::size_t pieces_ = 0;
  std::atomic<std::size_t> nextPiece_{0};
  // One flag per piece. The waiting thread sleeps on pieceFinished_, not on the flag's own
  // wait: where there is no futex (Windows), libstdc++ checks the flag before it takes its
  // lock and notifies without it, so a piece that ends in between is never told and the
  // waiting thread sleeps for good.
  std::unique_ptr<std::atomic<int>[]> pieceDone_;
  std::condition_variable pieceFinished_;
  std::atomic<bool> awaitingPiece_{false};
  std::size_t piecesSeenDone_ = 0;  // by the waiting thread, from the first piece on
  std::size_t generation_ = 0;
  unsigned busy_ = 0;
  bool stopping_ = false;
};

}  // namespace cascata::rt
