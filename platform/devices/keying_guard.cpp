/*
 * Passes control lines on to the inner link, delaying a full drop until the sound has played out
 * and ending a keying that lasts too long. setControlLines decides when, pass does the change and
 * runs the dead-man, and release overrides both. The inner link must be attached before lines
 * change.
 */
#include "platform/devices/keying_guard.hpp"

#include <string>

#include "platform/runtime/operator_channel.hpp"

namespace cascata::dev {

KeyingGuard::~KeyingGuard() {
  dropNow();
  // Scheduled callbacks hold this object's address, so neither may outlive it.
  cancel(deadMan_);
}

void KeyingGuard::dropNow() {
  if (drop_ == 0) return;
  cancel(drop_);
  pass(false, false);
}

void KeyingGuard::cancel(machine::DeviceClock::EventId& event) {
  if (event != 0) clock_.cancel(event);
  event = 0;
}

void KeyingGuard::setControlLines(bool dtr, bool rts) {
  // The newest call replaces a waiting drop. Until a drop happens, dtr_ and rts_ stay raised.
  cancel(drop_);
  const std::int64_t tailUs = sound_ != nullptr ? sound_->playbackTailUs() : 0;
  if (!dtr && !rts && (dtr_ || rts_) && tailUs > 0) {
    drop_ = clock_.schedule(clock_.nowUs() + tailUs, [this] {
      drop_ = 0;
      pass(false, false);
    });
    return;
  }
  pass(dtr, rts);
}

void KeyingGuard::pass(bool dtr, bool rts) {
  // Keyed again while the last drop waited: the connector never changed.
  if (dtr == dtr_ && rts == rts_) return;
  const bool wasRaised = dtr_ || rts_;
  dtr_ = dtr;
  rts_ = rts;
  inner_->setControlLines(dtr, rts);
  if (!dtr && !rts) {
    cancel(deadMan_);
  } else if (!wasRaised && limitUs_ > 0) {
    // Timed from the first raised line; raising the second one does not restart it.
    deadMan_ = clock_.scheduleWatch(clock_.nowUs() + limitUs_, [this] {
      deadMan_ = 0;
      release();
    });
  }
}

void KeyingGuard::release() {
  cancel(drop_);
  dtr_ = rts_ = false;
  inner_->setControlLines(false, false);
  if (toldDeadMan_) return;
  toldDeadMan_ = true;
  rt::tellOperator("COM" + std::to_string(portNumber_) + ": the transmitter was keyed for over " +
                   std::to_string(limitUs_ / 1'000'000) + " s, longer than any transmission: released");
}

}  // namespace cascata::dev
