#include "platform/host/terminal/terminal_backend.hpp"

#include <algorithm>

#include "platform/host/terminal/host_terminal.hpp"
#include "platform/host/terminal/terminal_painter.hpp"
#include "platform/host/window/window_pacing.hpp"

namespace cascata::host {

namespace {

// How long a wait for a key sleeps in the terminal at a time: short enough that the page
// follows the program, long enough that waiting costs nothing.
constexpr int kKeyWaitSliceMs = 15;

class TerminalBackend final : public DisplayBackend {
 public:
  TerminalBackend(Pc& pc, std::unique_ptr<HostTerminal> session) : pc_(pc), session_(std::move(session)) {
    // Ctrl+Z hands the terminal back to the shell; the next service takes it again.
    suspendToken_ = pc_.runtime.addSuspendHandler([this] { session_->restore(); });
  }
  ~TerminalBackend() override { pc_.runtime.removeSuspendHandler(suspendToken_); }

  void service(rt::WaitKind why) override {
    if (!session_->taken()) {
      session_->resume();
      painter_.invalidate();
      pacer_.invalidate();
    }
    if (session_->takeDisturbed()) {
      painter_.invalidate();
      pacer_.invalidate();
    }
    present();
    takeKeys(why == rt::WaitKind::KeyWait ? waitSliceMs() : 0);
    if (const int status = session_->stopStatus(); status != 0) pc_.runtime.requestStop(status);
  }

  bool openDisplay(std::string& reason) override {
    reason = "the terminal shows text mode only: this program needs CASCATA_DISPLAY=window or headless";
    return false;
  }

  // The line is on standard error, which shows once the terminal is given back.
  void showFatalMessage(const std::string&) override {}

  void finish() override { session_->restore(); }

 private:
  void present() {
    rt::Clock& clock = pc_.runtime.clock();
    const ShownFrame frame{pc_.screen.revision(), std::nullopt};
    const std::int64_t startUs = clock.nowUs();
    if (!pacer_.due(startUs, frame)) return;
    session_->draw(painter_, pc_.screen);
    pacer_.presented(startUs, clock.nowUs() - startUs, frame);
  }

  // A wait for a key ends early when a held Esc is due to become the Esc key.
  int waitSliceMs() const {
    const std::int64_t deadlineUs = session_->keyDeadlineUs();
    if (deadlineUs < 0) return kKeyWaitSliceMs;
    const std::int64_t leftUs = deadlineUs - pc_.runtime.clock().nowUs();
    return static_cast<int>(std::clamp<std::int64_t>(leftUs / 1000 + 1, 0, kKeyWaitSliceMs));
  }

  void takeKeys(int timeoutMs) {
    for (std::uint8_t key : session_->readKeys(timeoutMs, pc_.runtime.clock())) pc_.keyboard.push(key);
  }

  Pc& pc_;
  std::unique_ptr<HostTerminal> session_;
  TerminalPainter painter_;
  PresentPacer pacer_;
  rt::ExitChain::Token suspendToken_ = 0;
};

}  // namespace

std::unique_ptr<DisplayBackend> createTerminalBackend(Pc& pc, std::string& reason) {
  std::unique_ptr<HostTerminal> session = openHostTerminal(reason);
  if (!session) return nullptr;
  return std::make_unique<TerminalBackend>(pc, std::move(session));
}

}  // namespace cascata::host
