/*
 * Feeds a script to the program whenever the runtime calls service, and halts the run if the
 * program still wants input after the script's end.
 */
#include "platform/host/headless/headless_backend.hpp"

#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

HeadlessBackend::HeadlessBackend(Pc& pc, std::vector<ScriptCommand> commands) : pc_(pc), player_(pc, std::move(commands)) {}

void HeadlessBackend::service(rt::WaitKind why) {
  pc_.runtime.checkStop();
  if (!player_.feed(why)) return;
  if (why == rt::WaitKind::KeyWait) scriptEnded();
  const std::int64_t nowUs = pc_.runtime.clock().nowUs();
  // Set once, at the first call after the end. An end seen at 5 s allows polling up to and
  // including 65 s.
  if (endedAtUs_ < 0) endedAtUs_ = nowUs;
  if (nowUs - endedAtUs_ > kPollGraceUs) scriptEnded();
}

void HeadlessBackend::scriptEnded() {
  rt::tellOperator("script ended while the program waits for input");
  pc_.runtime.halt(kScriptEndedStatus);
}

}  // namespace cascata::host
