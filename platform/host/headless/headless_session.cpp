/*
 * Builds a runtime, a Pc and a headless backend around a parsed script and runs a program on them.
 */
#include "platform/host/headless/headless_session.hpp"

#include <stdexcept>

namespace cascata::host {

HeadlessSession::HeadlessSession(std::string_view script, std::string programName, const dev::DevicesConfig& devices) {
  ParsedScript parsed = parseScript(script);
  if (!parsed.error.empty()) throw std::invalid_argument(parsed.error);
  runtime_ = std::make_unique<rt::Runtime>(std::move(programName), std::make_unique<rt::VirtualClock>());
  pc_ = std::make_unique<Pc>(*runtime_, devices);
  backend_ = std::make_unique<HeadlessBackend>(*pc_, std::move(parsed.commands));
  runtime_->setHost(backend_.get());
}

// Users go before what they use: the backend refers to the Pc, and the Pc's devices hold a plain
// pointer to the audio backend. runtime_, declared first, is destroyed last.
HeadlessSession::~HeadlessSession() {
  backend_.reset();
  pc_.reset();
  audio_.reset();
}

void HeadlessSession::attachAudio(std::unique_ptr<AudioBackend> audio) {
  audio_ = std::move(audio);
  pc_->devices.attachAudio(audio_.get());
}

int HeadlessSession::run(const std::function<void(Pc&)>& program) {
  return runtime_->run([&] { program(*pc_); });
}

}  // namespace cascata::host
