#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/host/serial/ptt_settings.hpp"
#include "platform/host/serial/serial_backend.hpp"

namespace cascata::host {

// The transmitter keyed through rigctld's text protocol ("T 1", "T 0", each answered
// "RPRT 0"), so that the radio stays shared with the station's other programs. The daemon is
// talked to from a thread of its own: a slow or absent daemon never holds the program up. The
// rig is keyed while any port holds it. An absent daemon or a refusal is told once, in one
// line, and tried again at the next change; at the end a keyed rig is released.
class RigctldKeyer {
 public:
  // Within these the daemon answers or counts as absent.
  static constexpr int kConnectMs = 2000;
  static constexpr int kAnswerMs = 2000;

  explicit RigctldKeyer(RigctldAddress address);
  ~RigctldKeyer();
  RigctldKeyer(const RigctldKeyer&) = delete;
  RigctldKeyer& operator=(const RigctldKeyer&) = delete;

  // Port 1..4 wants the transmitter keyed or not; returns at once.
  void hold(int portNumber, bool keyed);
  // Waits until the daemon has been told (or failed to hear) the state asked for last.
  void settle();
  dev::LinkFault fault() const;
  std::string where() const { return address_.host + ":" + address_.port; }

 private:
  void run();
  bool tell(bool keyed, std::string& why);
  bool exchange(bool keyed, std::string& why);
  bool connectDaemon(std::string& why);
  void disconnect();

  RigctldAddress address_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  unsigned heldBy_ = 0;  // a bit per port that holds the transmitter keyed
  bool wanted_ = false, told_ = false, busy_ = false, stopping_ = false;
  // Counts the program's keyings and those passed on: a keying that came and went before the
  // thread woke (a transmission on the virtual clock takes no time) is still passed on.
  unsigned keyings_ = 0, keyingsTold_ = 0;
  dev::LinkFault fault_ = dev::LinkFault::None;
  std::string lastProblem_;
  std::intptr_t socket_ = -1;  // the system's handle, -1 for none; only the thread touches it
  std::thread thread_;
};

// A port whose keying also keys the rig through the keyer: DTR or RTS raised holds it. The
// lines go on to the backend behind, when the port has one; a port wired to nothing else
// answers as a plug would, so that the program does not wait for a modem that is not there.
class RigKeyedSerial final : public SerialBackend {
 public:
  RigKeyedSerial(std::unique_ptr<SerialBackend> inner, RigctldKeyer& keyer, int portNumber)
      : inner_(std::move(inner)), keyer_(keyer), portNumber_(portNumber) {}
  std::string name() const override { return inner_ ? inner_->name() : "rigctld " + keyer_.where(); }
  void setControlLines(bool dtr, bool rts) override;
  dev::ModemInputs inputLines() override;
  void sendByte(std::uint8_t value) override {
    if (inner_) inner_->sendByte(value);
  }
  dev::LinkFault fault() const override;

 private:
  std::unique_ptr<SerialBackend> inner_;
  RigctldKeyer& keyer_;
  int portNumber_;
  bool dtr_ = false, rts_ = false;
};

}  // namespace cascata::host
