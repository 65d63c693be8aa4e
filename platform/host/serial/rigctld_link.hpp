#pragma once
#include <cstdint>
#include <string>

#include "platform/host/serial/ptt_settings.hpp"

namespace cascata::host {

// One connection to rigctld, spoken to in its text protocol: "T 1" or "T 0", each answered
// "RPRT 0". Every call returns within the time limits, whatever the daemon does.
class RigctldLink {
 public:
  // Within these the daemon answers or counts as absent.
  static constexpr int kConnectMs = 2000;
  static constexpr int kAnswerMs = 2000;

  explicit RigctldLink(RigctldAddress address) : address_(std::move(address)) {}
  ~RigctldLink() { disconnect(); }
  RigctldLink(const RigctldLink&) = delete;
  RigctldLink& operator=(const RigctldLink&) = delete;

  // Keys or releases the rig; false and why ("is not there (Connection refused)", "refused
  // T 1 (RPRT -11)") when the daemon did not take it. A connection the daemon dropped since the
  // last call (restarted, say) gets one fresh try.
  bool tell(bool keyed, std::string& why);
  std::string where() const { return address_.host + ":" + address_.port; }

 private:
  bool exchange(bool keyed, std::string& why);
  bool connectDaemon(std::string& why);
  void disconnect();

  RigctldAddress address_;
  std::intptr_t socket_ = -1;  // the system's handle, -1 for none
};

}  // namespace cascata::host
