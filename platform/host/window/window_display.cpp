#include "platform/host/window/window_display.hpp"

#include <chrono>
#include <csignal>
#include <optional>
#include <string>

#include "platform/host/window/key_mapping.hpp"
#include "platform/host/window/quiet_stderr.hpp"
#include "platform/host/window/sdl_library.hpp"
#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

namespace {

// A text-mode program whose window cannot open has nowhere to show anything: the run ends
// with the status of a station that is not set up.
constexpr int kNoWindowStatus = 98;
constexpr std::int64_t kProgressPumpIntervalUs = 1000;

std::int64_t wallUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void pushBytes(con::Keyboard& keyboard, const std::vector<std::uint8_t>& bytes) {
  for (std::uint8_t byte : bytes) keyboard.push(byte);
}

std::optional<con::MouseButton> mouseButton(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return con::MouseButton::Left;
    case SDL_BUTTON_RIGHT: return con::MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return con::MouseButton::Middle;
    default: return std::nullopt;
  }
}

// Where no display answers, SDL falls back on drivers that draw nowhere; those count only when
// the user asked for one by name.
bool onRealDisplay() {
  std::string driver = sdl().GetCurrentVideoDriver();
  bool drawsNowhere = driver == "offscreen" || driver == "dummy";
  const char* asked = sdl().GetHint(SDL_HINT_VIDEODRIVER);
  return !drawsNowhere || (asked && driver == asked);
}

}  // namespace

std::unique_ptr<WindowDisplay> WindowDisplay::create(Pc& pc, std::string& reason) {
  if (loadSdl(reason) == nullptr) {
    return nullptr;
  }
  // SIGINT and SIGTERM stay with the run-time, which ends the run in order at the next wait.
  sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  bool started = false;
  {
    QuietStderr quiet;
    started = sdl().InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!started) {
    reason = sdl().GetError();
    return nullptr;
  }
  if (!onRealDisplay()) {
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
    reason = "no display to open it on";
    return nullptr;
  }
  return std::unique_ptr<WindowDisplay>(new WindowDisplay(pc));
}

WindowDisplay::~WindowDisplay() {
  view_.reset();
  sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowDisplay::openDisplay(std::string& reason) {
  if (view_) return true;
  view_ = WindowView::open(pc_.runtime.programName(), reason);
  if (!view_) return false;
  sdl().StartTextInput();
  return true;
}

void WindowDisplay::service(rt::WaitKind why) {
  if (!view_) {
    std::string reason;
    if (!openDisplay(reason)) {
      rt::tellOperator(pc_.runtime.programName() + ": " + reason);
      pc_.runtime.halt(kNoWindowStatus);
    }
  }
  std::int64_t nowUs = wallUs();
  // Pumping costs a few microseconds; long work may report progress far more often than a
  // person can notice, so its reports pump at most once a millisecond.
  if (why != rt::WaitKind::Progress || nowUs - lastPumpUs_ >= kProgressPumpIntervalUs) {
    lastPumpUs_ = nowUs;
    const bool eventCame = pumpEvents();
    presentIfDue(nowUs);
    if (script_ && script_->feed(why)) script_.reset();
    if (!eventCame) idleUntilEventOrFrame(why);
  }
  pc_.runtime.checkStop();
}

bool WindowDisplay::pumpEvents() {
  bool any = false;
  SDL_Event event;
  while (sdl().PollEvent(&event)) {
    handle(event);
    any = true;
  }
  return any;
}

void WindowDisplay::idleUntilEventOrFrame(rt::WaitKind why) {
  const bool looksForInput =
      why == rt::WaitKind::KeyPoll || why == rt::WaitKind::KeyWait || why == rt::WaitKind::MousePoll;
  const ShownFrame frame = currentFrame();
  const bool unchanged = lastPollFrame_ == frame;
  lastPollFrame_ = looksForInput ? std::optional<ShownFrame>(frame) : std::nullopt;
  if (!looksForInput || !unchanged) return;
  constexpr int kFrameMs = 1000 / 60;
  SDL_Event event;
  if (sdl().WaitEventTimeout(&event, kFrameMs) != 0) {
    handle(event);
    pumpEvents();
  }
}

void WindowDisplay::handle(const SDL_Event& event) {
  // While a script plays, the operator's keys and mouse would only derail it.
  const bool scriptPlays = script_.has_value();
  switch (event.type) {
    case SDL_QUIT:
      // The stop is taken at the end of this service call, through the exit chain.
      if (!closeRequested_) pc_.runtime.requestStop(0);
      closeRequested_ = true;
      break;
    case SDL_KEYDOWN:
      if (isBreakKey(event.key.keysym.sym, event.key.keysym.mod)) {
        pc_.runtime.requestStop(128 + SIGINT);
        breakTyped_ = true;
      } else if (!scriptPlays) {
        pushBytes(pc_.keyboard, keyDownBytes(event.key.keysym.sym, event.key.keysym.mod));
      }
      break;
    case SDL_TEXTINPUT:
      if (!scriptPlays) pushBytes(pc_.keyboard, textInputBytes(event.text.text));
      break;
    case SDL_MOUSEMOTION:
      if (!scriptPlays) movePointer(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      std::optional<con::MouseButton> button = mouseButton(event.button.button);
      if (!button || scriptPlays) break;
      movePointer(event.button.x, event.button.y);
      if (event.type == SDL_MOUSEBUTTONDOWN)
        pc_.mouse.press(*button);
      else
        pc_.mouse.release(*button);
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        pacer_.invalidate();
        windowStale_ = true;
      }
      break;
    default: break;
  }
}

void WindowDisplay::movePointer(int windowX, int windowY) {
  if (!view_) return;
  ScreenPoint point =
      windowToPicture(windowX, windowY, view_->placement(), view_->pictureWidth(), view_->pictureHeight());
  pc_.mouse.moveTo(point.x, point.y);
}

void WindowDisplay::presentNow() {
  if (!view_) return;
  pumpEvents();
  present(wallUs(), currentFrame());
}

void WindowDisplay::present(std::int64_t startUs, const ShownFrame& frame) {
  ScreenLook look = lookOf(pc_.screen, frame.pointer);
  if (windowStale_ || look != shownLook_) {
    view_->show(renderScreen(pc_.screen, frame.pointer), windowStale_);
    shownLook_ = std::move(look);
  }
  windowStale_ = false;
  pacer_.presented(startUs, wallUs() - startUs, frame);
}

ShownFrame WindowDisplay::currentFrame() const {
  ShownFrame frame{pc_.screen.revision(), std::nullopt};
  if (pc_.mouse.pointerShown()) frame.pointer = PointerPosition{pc_.mouse.x(), pc_.mouse.y()};
  return frame;
}

void WindowDisplay::presentIfDue(std::int64_t nowUs) {
  bool pointerShown = pc_.mouse.pointerShown();
  if (pointerShown == hostCursorShown_) {
    // One pointer at a time: the driver's, drawn into the picture, or the desktop's.
    sdl().ShowCursor(pointerShown ? SDL_DISABLE : SDL_ENABLE);
    hostCursorShown_ = !pointerShown;
  }
  const ShownFrame frame = currentFrame();
  if (pacer_.due(nowUs, frame)) present(nowUs, frame);
}

void WindowDisplay::showFatalMessage(const std::string& line) {
  if (view_)
    sdl().ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, pc_.runtime.programName().c_str(), line.c_str(), view_->window());
}

void WindowDisplay::holdLastPage() {
  // An operator who closed the window or broke off the run has seen enough.
  if (!view_ || !keepWindow_ || closeRequested_ || breakTyped_ || rt::pendingStopSignal() != 0) return;
  sdl().SetWindowTitle(view_->window(),
                     (pc_.runtime.programName() + " has ended - press a key or close the window").c_str());
  // Keys typed while the program ran were meant for it, not for closing its last page.
  sdl().FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  present(wallUs(), currentFrame());
  constexpr int kSignalCheckMs = 100;
  while (rt::pendingStopSignal() == 0) {
    SDL_Event event;
    if (sdl().WaitEventTimeout(&event, kSignalCheckMs) == 0) continue;
    if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN) return;
    if (event.type == SDL_WINDOWEVENT) {
      windowStale_ = true;
      present(wallUs(), currentFrame());
    }
  }
}

}  // namespace cascata::host
