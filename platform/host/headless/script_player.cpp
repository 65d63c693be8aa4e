/*
 * Feeds a parsed script to the program as keys, mouse actions, screenshots and dumps, driven by
 * the program's own input polls. Each feed call settles a running hold first, then a click in
 * progress, then unread keys, and only after these runs further commands in order.
 */
#include "platform/host/headless/script_player.hpp"

#include <fstream>

#include "platform/host/headless/dumps.hpp"
#include "platform/host/window/screenshot.hpp"
#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

ScriptPlayer::ScriptPlayer(Pc& pc, std::vector<ScriptCommand> commands) : pc_(pc), commands_(std::move(commands)) {}

bool ScriptPlayer::feed(rt::WaitKind why) {
  const bool looksForInput =
      why == rt::WaitKind::KeyPoll || why == rt::WaitKind::KeyWait || why == rt::WaitKind::MousePoll;
  if (!looksForInput) return false;
  const std::int64_t nowUs = pc_.runtime.clock().nowUs();
  // A hold ends at the first input poll at or after its time; -1 means none is running.
  if (holdUntilUs_ >= 0) {
    if (nowUs < holdUntilUs_) return false;
    holdUntilUs_ = -1;
  }
  if (clickButton_) {
    // The first mouse read after the press sees the button down; the next one releases it.
    if (why != rt::WaitKind::MousePoll) return false;
    if (!clickSeen_) {
      clickSeen_ = true;
      return false;
    }
    // This poll also returns false, so the command after a click waits for a later poll.
    pc_.mouse.release(*clickButton_);
    clickButton_.reset();
    return false;
  }
  if (!pc_.keyboard.empty()) return false;
  // Shots, dumps and empty key lists return false from runOne, so the command after them runs in
  // the same call.
  while (next_ < commands_.size()) {
    if (runOne(commands_[next_++])) return false;
  }
  return true;
}

bool ScriptPlayer::runOne(const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Keys:
      for (std::uint8_t byte : command.keys) pc_.keyboard.push(byte);
      return !command.keys.empty();
    case Kind::Mouse: pc_.mouse.moveTo(command.x, command.y); return true;
    case Kind::Press: pc_.mouse.press(command.button); return true;
    case Kind::Release: pc_.mouse.release(command.button); return true;
    case Kind::Click:
      pc_.mouse.moveTo(command.x, command.y);
      pc_.mouse.press(command.button);
      clickButton_ = command.button;
      clickSeen_ = false;
      return true;
    case Kind::Wait:
      // Milliseconds become the clock's microseconds: a wait of 250 at 1,000,000 holds until
      // 1,250,000.
      holdUntilUs_ = pc_.runtime.clock().nowUs() + command.waitMs * 1000;
      return true;
    case Kind::Shot: {
      std::string error;
      if (!writeScreenshot(pc_.screen, command.path, error)) rt::tellOperator("shot: " + error);
      return false;
    }
    case Kind::Text: writeFile(command.path, formatJournal(pc_.graphics.journal())); return false;
    case Kind::Page: writeFile(command.path, formatTextPage(pc_.screen)); return false;
  }
  return false;
}

void ScriptPlayer::writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  // A failed open also leaves the stream failed, so this one check covers it, and the script goes
  // on.
  if (!out) rt::tellOperator("cannot write " + path);
}

}  // namespace cascata::host
