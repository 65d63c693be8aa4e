#include "platform/host/serial/rigctld_ptt.hpp"

#include <chrono>

#include "platform/host/serial/rigctld_link.hpp"
#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

namespace {
// The companion tries the daemon twice within the link's limits before it answers.
constexpr int kAnswerWaitMs = 2 * (RigctldLink::kConnectMs + RigctldLink::kAnswerMs) + 1000;
// How often the beats of the program's loop are passed on, well within any silence allowed.
constexpr auto kBeatEvery = std::chrono::milliseconds(200);
// How a problem with the companion itself begins, told apart from the daemon's.
constexpr const char* kKeyerProblem = "the keyer ";
}  // namespace

RigctldKeyer::RigctldKeyer(RigctldAddress address, std::string programName, std::filesystem::path companion)
    : address_(std::move(address)),
      programName_(std::move(programName)),
      companionPath_(std::move(companion)),
      thread_([this] { run(); }) {}

RigctldKeyer::~RigctldKeyer() {
  {
    std::unique_lock lock(lock_);
    heldBy_ = 0;
    wanted_ = false;
    changed_.notify_all();
    // A keyed rig is released before the thread goes; a daemon that never answers does not
    // hold the end of the program beyond its time limits (the companion still releases it).
    changed_.wait_for(lock, std::chrono::milliseconds(kAnswerWaitMs),
                      [this] { return !busy_ && told_ == wanted_ && keyingsTold_ == keyings_; });
    stopping_ = true;
    changed_.notify_all();
  }
  thread_.join();
}

void RigctldKeyer::hold(int portNumber, bool keyed) {
  std::lock_guard lock(lock_);
  // One bit for each port, so the rig stays keyed until the last one lets go: ports 0 and 1 give
  // 3, and releasing port 0 leaves 2.
  const unsigned bit = 1u << portNumber;
  heldBy_ = keyed ? heldBy_ | bit : heldBy_ & ~bit;
  // Counts the changes from idle to keyed. If a port keys and releases before the thread wakes,
  // wanted_ equals told_ again and only this count shows that a keying is owed; run then sends "T
  // 1" and, on its next turn, "T 0".
  if (heldBy_ != 0 && !wanted_) ++keyings_;
  wanted_ = heldBy_ != 0;
  changed_.notify_all();
}

void RigctldKeyer::limitKeying(std::int64_t limitUs) {
  std::lock_guard lock(lock_);
  limitUs_ = limitUs;
}

void RigctldKeyer::settle() {
  std::unique_lock lock(lock_);
  // Returns once the latest state has been passed on or has failed to get through; fault() tells
  // which.
  changed_.wait(lock, [this] { return stopping_ || (!busy_ && told_ == wanted_ && keyingsTold_ == keyings_); });
}

dev::LinkFault RigctldKeyer::fault() const {
  std::lock_guard lock(lock_);
  return fault_;
}

void RigctldKeyer::run() {
  std::unique_lock lock(lock_);
  for (;;) {
    const bool changed = changed_.wait_for(
        lock, kBeatEvery, [this] { return stopping_ || told_ != wanted_ || keyingsTold_ != keyings_; });
    if (stopping_) break;
    if (!changed) {
      lock.unlock();
      sendBeat();
      lock.lock();
      continue;
    }
    // A keying missed is passed on first; its release follows on the next turn.
    const bool keyed = wanted_ || keyingsTold_ != keyings_;
    keyingsTold_ = keyings_;
    if (!keyed && !companion_) {
      // Nothing was keyed through a keyer that is not there, and what went wrong stays told.
      told_ = false;
      changed_.notify_all();
      continue;
    }
    busy_ = true;
    lock.unlock();
    std::string why;
    const bool heard = tell(keyed, why);
    lock.lock();
    busy_ = false;
    // A daemon that did not hear is not asked again until the program changes its mind.
    told_ = keyed;
    if (heard) {
      fault_ = dev::LinkFault::None;
      lastProblem_.clear();
    } else {
      const bool companionProblem = why.rfind(kKeyerProblem, 0) == 0;
      fault_ = why.rfind("refused", 0) == 0 || companionProblem ? dev::LinkFault::Failed : dev::LinkFault::NotFound;
      if (why != lastProblem_) {
        lastProblem_ = why;
        rt::tellOperator(companionProblem
                             ? "CASCATA_PTT: " + why + ": the transmitter is not keyed through rigctld at " + where()
                             : "CASCATA_PTT: rigctld at " + where() + " " + why + ": the transmitter is not keyed through it");
      }
    }
    changed_.notify_all();
  }
  lock.unlock();
  // Its input closed, the companion ends by itself, after a release if one was still owed.
  companion_.reset();
}

bool RigctldKeyer::tell(bool keyed, std::string& why) {
  if (!companion_) {
    std::string problem;
    companion_ = CompanionProcess::start(companionPath_, {programName_, address_.host, address_.port}, problem);
    if (!companion_) {
      why = std::string(kKeyerProblem) + "cannot be started (" + problem + ")";
      return false;
    }
    beatsSent_ = beats_.load(std::memory_order_relaxed);
  }
  std::int64_t limitUs;
  {
    std::lock_guard lock(lock_);
    limitUs = limitUs_ > 0 ? limitUs_ : kDefaultSilenceUs;
  }
  const std::string command =
      keyed ? std::string(KeyerCompanionWords::kKey) + " " + std::to_string(limitUs / 1000) : KeyerCompanionWords::kUnkey;
  std::string answer;
  if (!companion_->send(command) || !companion_->receive(answer, kAnswerWaitMs)) {
    // Gone (it gave up on a program that was stopped too long) or hung: the next keying
    // starts another.
    companion_.reset();
    why = std::string(kKeyerProblem) + "went away";
    return false;
  }
  if (answer == KeyerCompanionWords::kDone) return true;
  const std::string failed = KeyerCompanionWords::kFailed;
  why = answer.rfind(failed, 0) == 0 ? answer.substr(failed.size()) : "gave no answer";
  return false;
}

void RigctldKeyer::sendBeat() {
  if (!companion_) return;
  const unsigned beats = beats_.load(std::memory_order_relaxed);
  if (beats == beatsSent_) return;
  beatsSent_ = beats;
  if (!companion_->send(KeyerCompanionWords::kBeat)) companion_.reset();
}

void RigKeyedSerial::setControlLines(bool dtr, bool rts) {
  dtr_ = dtr;
  rts_ = rts;
  // Only notes the state and wakes the keyer's thread, so the real lines below are not held up by
  // the daemon.
  keyer_.hold(portNumber_, dtr || rts);
  if (inner_) inner_->setControlLines(dtr, rts);
}

void RigKeyedSerial::limitKeying(std::int64_t limitUs) {
  keyer_.limitKeying(limitUs);
  if (inner_) inner_->limitKeying(limitUs);
}

dev::ModemInputs RigKeyedSerial::inputLines() {
  if (inner_) return inner_->inputLines();
  // Without a real port the outputs are looped back, RTS to CTS and DTR to DSR and DCD.
  return {rts_, dtr_, false, dtr_};
}

dev::LinkFault RigKeyedSerial::fault() const {
  // The port's own fault comes before the daemon's.
  if (inner_ && inner_->fault() != dev::LinkFault::None) return inner_->fault();
  return keyer_.fault();
}

}  // namespace cascata::host
