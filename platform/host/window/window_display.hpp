#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/display_backend.hpp"
#include "platform/host/headless/script_player.hpp"
#include "platform/host/window/window_pacing.hpp"
#include "platform/host/window/window_view.hpp"
#include "platform/pc.hpp"

namespace cascata::host {

// The Pc's display in an SDL window. The window opens when the program first needs it (the
// graphics library's open, or the first wait in text mode); every wait, poll and progress
// report pumps its events and presents what changed, at most about 60 times a second.
class WindowDisplay final : public DisplayBackend {
 public:
  // Starts SDL's video; nullptr with SDL's reason when there is no display to talk to.
  static std::unique_ptr<WindowDisplay> create(Pc& pc, std::string& reason);
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;
  ~WindowDisplay() override;

  void service(rt::WaitKind why) override;
  bool openDisplay(std::string& reason) override;
  void showFatalMessage(const std::string& line) override;
  void holdLastPage() override;
  void setKeepWindow(bool keep) { keepWindow_ = keep; }
  // A script that drives the window on the wall clock, a demonstration the operator watches;
  // the keyboard and mouse take over when it has run.
  void setScript(std::vector<ScriptCommand> commands) { script_.emplace(pc_, std::move(commands)); }

  // Pumps the events and shows the screen as it is now, whatever the pacing.
  void presentNow();

  // The open window, or nullptr; tests look through it at what the window shows.
  WindowView* view() { return view_.get(); }

 private:
  explicit WindowDisplay(Pc& pc) : pc_(pc) {}
  void handle(const SDL_Event& event);
  void movePointer(int windowX, int windowY);
  void presentIfDue(std::int64_t nowUs);
  void present(std::int64_t startUs, const ShownFrame& frame);
  ShownFrame currentFrame() const;
  // Pumps the events that are there; true when there was one.
  bool pumpEvents();
  // A program that polls an unchanged screen for input sleeps until the next event or frame.
  void idleUntilEventOrFrame(rt::WaitKind why);

  Pc& pc_;
  std::unique_ptr<WindowView> view_;
  PresentPacer pacer_;
  bool closeRequested_ = false;
  bool hostCursorShown_ = true;
  bool windowStale_ = false;
  bool breakTyped_ = false;
  bool keepWindow_ = true;
  std::optional<ScriptPlayer> script_;
  std::optional<ShownFrame> lastPollFrame_;
  ScreenLook shownLook_;
  std::int64_t lastPumpUs_ = 0;
};

}  // namespace cascata::host
