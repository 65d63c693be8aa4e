#include "politon-live/transmitter.hpp"

#include <string>

#include "platform/pc.hpp"
#include "politon-live/frame_capture.hpp"
#include "politon-live/ptt.hpp"

namespace cascata::live {

namespace {
// The card is stopped once the last row has faded out, not inside its fade.
constexpr std::int32_t kStopBeforeEnd = 512;
constexpr int kShortageStatus = 2;
constexpr int kChartDriftsPerPass = 7;
constexpr int kChartDriftMs = 85;

// While it lives, a suspension (Ctrl+Z) stops the sound before the lines drop and the process
// sleeps: on resume the transmission is abandoned as a key abandons it, and nothing that was
// left of its sound plays with the transmitter unkeyed.
class SuspensionStopsSound {
 public:
  SuspensionStopsSound(rt::Runtime& runtime, sounddrv::BlockPlayback& playback, bool& suspended)
      : runtime_(runtime), token_(runtime.addSuspendHandler([&playback, &suspended] {
          playback.stopCard();
          suspended = true;
        })) {}
  ~SuspensionStopsSound() { runtime_.removeSuspendHandler(token_); }
  SuspensionStopsSound(const SuspensionStopsSound&) = delete;
  SuspensionStopsSound& operator=(const SuspensionStopsSound&) = delete;

 private:
  rt::Runtime& runtime_;
  rt::ExitChain::Token token_;
};
}  // namespace

Transmitter::Transmitter(Pc& pc, sounddrv::SbDriver& sb, sounddrv::XmsStore& xms, BlockBuffer& blockBuffer,
                         const LiveTables& tables, EditWindow& edit, PttPort& ptt, std::vector<std::uint8_t>& imageBuffer,
                         TxIdentification* identification)
    : pc_(pc), sb_(sb), xms_(xms), ptt_(ptt), identification_(identification), screen_(pc.graphics, edit, imageBuffer), synthesis_(tables),
      staging_(pc.machine, xms, blockBuffer) {}

Transmitter::End Transmitter::ReadEditWindow(std::int32_t rows) {
  window_.read(pc_.graphics, rows);
  screen_.showReading(window_.MaxTones);
  return Transmit(rows);
}

// The block and the card are owned here, for one transmission: however it ends, a run ended
// by a signal included, they are given back.
Transmitter::End Transmitter::Transmit(std::int32_t rows) {
  endKey.reset();
  soundOutputMissing = false;
  suspended = false;
  PlayTotal = kRowSamples * rows;
  // The station's ID, when one is due, follows the last row at once, under the same keying.
  const std::span<const std::int16_t> id =
      identification_ ? identification_->dueAt(pc_.runtime.clock().nowUs()) : std::span<const std::int16_t>{};
  soundSamples = PlayTotal + (id.empty() ? 0 : static_cast<std::int32_t>(id.size() + kIdTailSamples));
  sounddrv::XmsBlock block(xms_);
  const std::uint16_t sizeKb = transmitBlockKb(rows, id.size());
  if (!block.allocate(sizeKb)) reportShortage(sizeKb);

  TxAmp = 40000.0 / (window_.MaxTones + 16);
  const std::span<const float> sums = synthesis_.sumRows(window_, rows);
  screen_.drawLevelChart(sums, TxAmp);
  staging_.stage(sums, TxAmp, block, id);

  sounddrv::BlockPlayback playback(pc_.machine, sb_, xms_);
  End end = End::NotStarted;
  if (pc_.console.keyPressed()) {
    // Typed while the sound was being made: the operator changed his mind before keying.
    takeKey();
  } else {
    screen_.showSending();
    end = send(playback, block);
    if (end == End::Sent && !id.empty()) identification_->sent(pc_.runtime.clock().nowUs());
  }
  screen_.showReceiving();
  playback.StopPlayback(block);
  ptt_.PttOff();
  screen_.clearToneCount();
  return end;
}

Transmitter::End Transmitter::send(sounddrv::BlockPlayback& playback, const sounddrv::XmsBlock& block) {
  if (!playback.load(block, soundSamples, kRateHz)) {
    cardFailed = true;
    return End::NotStarted;
  }
  // The lines go up only for a sound that goes out.
  if (!pc_.devices.soundOutputOpen(kRateHz)) {
    soundOutputMissing = true;
    return End::NotStarted;
  }
  const SuspensionStopsSound suspension(pc_.runtime, playback, suspended);
  ptt_.PttOn();
  // Suspended while the serial service raised the lines: abandoned before any sound.
  if (suspended) return End::Aborted;
  sbStartCount = soundSamples - kStopBeforeEnd;
  playback.start(sbStartCount);
  return play();
}

Transmitter::End Transmitter::play() {
  con::Console& console = pc_.console;
  for (;;) {
    for (int i = 0; i < kChartDriftsPerPass; ++i) {
      console.delayMs(kChartDriftMs);
      if (suspended) return End::Aborted;
      screen_.driftChart();
    }
    screen_.advancePreview();
    screen_.blinkSending();
    if (sb_.SbDone) return End::Sent;
    if (sb_.SbStalled()) {
      cardFailed = true;
      return End::Aborted;
    }
    if (console.keyPressed()) {
      takeKey();
      return End::Aborted;
    }
  }
}

void Transmitter::takeKey() {
  screen_.clearPlayed();
  const std::uint8_t key = pc_.console.readKey();
  if (key == 0) pc_.console.readKey();
  endKey = key;
}

void Transmitter::reportShortage(std::uint16_t sizeKb) {
  // Leaves graphics mode so that the lines can be read as console text. holdsBlock_ is still false
  // here, so no cleanup frees a block that was not obtained.
  pc_.graphics.close();
  con::Console& console = pc_.console;
  console.writeLine(" ERRO: memoria XMS insuficiente!");
  console.writeLine("       Bytes necessarios: " + std::to_string(std::uint32_t{sizeKb} * 1024u));
  console.writeLine("       Bytes livres:      " + std::to_string(std::uint32_t{xms_.XmsFreeKb()} * 1024u));
  pc_.runtime.halt(kShortageStatus);
}

}  // namespace cascata::live
