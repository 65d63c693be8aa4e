#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/host/serial/companion_process.hpp"
#include "platform/host/serial/keyer_companion.hpp"
#include "platform/host/serial/ptt_settings.hpp"
#include "platform/host/serial/serial_backend.hpp"

namespace cascata::host {

// The transmitter keyed through rigctld, so that the radio stays shared with the station's
// other programs. The daemon does not unkey when a client goes away, so the keying is held by
// the companion keyer (cascata-keyer), a process of its own started at the first keying: it
// releases the rig when this program is gone by any cause, or stops running its loop (each
// pass gives a beat) for longer than the keying may last. The companion is spoken to from a
// thread of this keyer: a slow or absent daemon never holds the program up. The rig is keyed
// while any port holds it. A problem (no daemon, a refusal, no companion) is told once, in one
// line, and tried again at the next change; at the end a keyed rig is released.
class RigctldKeyer {
 public:
  // Without a limit from the program, it may go unheard this long while keyed.
  static constexpr std::int64_t kDefaultSilenceUs = 30'000'000;

  // companion: the keyer's executable (by default beside the running program).
  // programName: for the companion's line. companion: the keyer's executable, by default beside
  // the running program.
  explicit RigctldKeyer(RigctldAddress address, std::string programName = "cascata",
                        std::filesystem::path companion = thisProgramFolder() / kKeyerCompanionFile);
  ~RigctldKeyer();
  RigctldKeyer(const RigctldKeyer&) = delete;
  RigctldKeyer& operator=(const RigctldKeyer&) = delete;

  // Port 1..4 wants the transmitter keyed or not; returns at once.
  void hold(int portNumber, bool keyed);
  // The longest the program will keep the rig keyed, and so the longest it may go unheard
  // while keyed; 0 for the default.
  void limitKeying(std::int64_t limitUs);
  // A pass of the program's loop; cheap enough for every one.
  void beat() { beats_.fetch_add(1, std::memory_order_relaxed); }
  // Waits until the daemon has been told (or failed to hear) the state asked for last.
  void settle();
  dev::LinkFault fault() const;
  std::string where() const { return address_.host + ":" + address_.port; }

 private:
  void run();
  bool tell(bool keyed, std::string& why);
  void sendBeat();

  RigctldAddress address_;
  std::string programName_;
  std::filesystem::path companionPath_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  unsigned heldBy_ = 0;  // a bit per port that holds the transmitter keyed
  bool wanted_ = false, told_ = false, busy_ = false, stopping_ = false;
  // Counts the program's keyings and those passed on: a keying that came and went before the
  // thread woke (a transmission on the virtual clock takes no time) is still passed on.
  unsigned keyings_ = 0, keyingsTold_ = 0;
  std::int64_t limitUs_ = 0;
  dev::LinkFault fault_ = dev::LinkFault::None;
  std::string lastProblem_;
  std::atomic<unsigned> beats_{0};
  unsigned beatsSent_ = 0;
  std::unique_ptr<CompanionProcess> companion_;  // only the thread touches it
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
  void limitKeying(std::int64_t limitUs) override;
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
