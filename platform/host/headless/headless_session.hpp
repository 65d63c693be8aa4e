#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/audio/audio_backend.hpp"
#include "platform/host/headless/headless_backend.hpp"
#include "platform/pc.hpp"
#include "platform/runtime/runtime.hpp"

namespace cascata::host {

// One headless run on the virtual clock driven by a script, for tests: the Pc stays for
// inspection after the run (screen, journal, text page).
class HeadlessSession {
 public:
  // The script must parse; a test's own script with a mistake fails loudly.
  explicit HeadlessSession(std::string_view script, std::string programName = "test",
                           const dev::DevicesConfig& devices = {});

  ~HeadlessSession();

  // Wires the sound card to a backend (a wav file pair, say); without one it has none.
  void attachAudio(std::unique_ptr<AudioBackend> audio);

  int run(const std::function<void(Pc&)>& program);

  Pc& pc() { return *pc_; }
  rt::Runtime& runtime() { return *runtime_; }
  rt::VirtualClock& clock() { return *runtime_->virtualClock(); }

 private:
  std::unique_ptr<rt::Runtime> runtime_;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<Pc> pc_;
  std::unique_ptr<HeadlessBackend> backend_;
};

}  // namespace cascata::host
