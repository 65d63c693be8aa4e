#include "politon-live/transmitter.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/pc.hpp"
#include "platform/runtime/rounding.hpp"
#include "politon-live/edit_window.hpp"
#include "politon-live/frame_capture.hpp"
#include "politon-live/live_screen.hpp"
#include "politon-live/ptt.hpp"

namespace cascata::live {

namespace {
constexpr int kFadeInEnd = 700;
constexpr int kFadeOutStart = 2200;
constexpr int kSinePeriod = 628;
constexpr int kWhite = 15;
constexpr std::uint32_t kHalfBytes = 2 * kHalfSamples;
constexpr std::uint8_t kPlay = 1;
constexpr int kChartBottom = 144;
constexpr int kChartHeight = 44;  // the transmit level box's inside above the baseline
constexpr int kSamplesPerChartLine = 800;
// The card is stopped once the last row has faded out, not inside its fade.
constexpr std::int32_t kStopBeforeEnd = 512;
constexpr int kShortageStatus = 2;

// Ties to even, for the positive phases of the synthesis.
std::int64_t roundPositive(double value) {
  const auto whole = static_cast<std::int64_t>(value);
  const double fraction = value - static_cast<double>(whole);
  if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0)) return whole + 1;
  return whole;
}

std::int16_t clippedSample(double value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(rt::roundHalfEven(value), -32768, 32767));
}
}  // namespace

std::uint16_t transmitBlockKb(std::int32_t rows) {
  const std::int32_t samples = (rows + 1) * kRowSamples;
  return static_cast<std::uint16_t>((samples + kBlockSamples - 1) / kBlockSamples * (kBlockBytes / 1024));
}

Transmitter::Transmitter(Pc& pc, sounddrv::SbDriver& sb, sounddrv::XmsStore& xms, BlockBuffer& blockBuffer,
                         const LiveTables& tables, EditWindow& edit, PttPort& ptt, std::vector<std::uint8_t>& imageBuffer)
    : pc_(pc), sb_(sb), xms_(xms), blockBuffer_(blockBuffer), tables_(tables), edit_(edit), ptt_(ptt),
      imageBuffer_(imageBuffer) {
  // However the run ends mid-transmission, the block and the buffer go back.
  exitToken_ = pc.runtime.exitChain().add([this] { StopPlayback(); });
}

Transmitter::~Transmitter() {
  sb_.SbSetCallback(nullptr);
  pc_.runtime.exitChain().remove(exitToken_);
}

Transmitter::End Transmitter::ReadEditWindow(std::int32_t rows) {
  gfx::Graphics& graphics = pc_.graphics;
  MaxTones = 0;
  RowCount.fill(0);
  for (std::int32_t r = 1; r <= rows + 1; ++r) {
    for (int c = 1; c <= kToneColumns; ++c) {
      ToneMatrix[c][r] = static_cast<std::uint8_t>(graphics.pixel(397 + c, 222 - r));
      if (ToneMatrix[c][r] == kWhite) ++RowCount[r];
    }
    MaxTones = std::max(MaxTones, RowCount[r]);
  }
  edit_.EraseCursor();
  clearInside(graphics, 510, 158);
  clearInside(graphics, 388, 101);
  clearInside(graphics, 388, 429);
  drawText(graphics, gfx::FontId::Bitmap8x8, 1, 12, 389, 437, "QRX...");
  clearInside(graphics, 440, 440);
  drawText(graphics, gfx::FontId::Bitmap8x8, 1, 12, 444, 437, std::to_string(MaxTones));
  drawText(graphics, gfx::FontId::Bitmap8x8, 1, 12, 460, 437, "tons max.sim.");
  return Transmit(rows);
}

Transmitter::End Transmitter::Transmit(std::int32_t rows) {
  gfx::Graphics& graphics = pc_.graphics;
  endKey.reset();
  PlayTotal = kRowSamples * rows;
  StageIndex = 1;
  xms_.XmsInit();
  const std::uint16_t sizeKb = transmitBlockKb(rows);
  if (!xms_.XmsAlloc(handle_, sizeKb)) reportShortage(sizeKb);
  holdsBlock_ = true;

  Synthesize(rows);

  End end = End::NotStarted;
  if (pc_.console.keyPressed()) {
    // Typed while the sound was being made: the operator changed his mind before keying.
    takeKey();
  } else {
    clearInside(graphics, 388, 430);
    showStatus(graphics, "TX", 13);
    StartPlayback();
    if (InitCard()) {
      ptt_.PttOn();
      sbStartCount = PlayTotal - kStopBeforeEnd;
      sb_.SbStart(sbStartCount);
      end = Play();
    } else {
      cardFailed = true;
    }
  }
  clearInside(graphics, 388, 429);
  showStatus(graphics, "RX", 2);
  StopPlayback();
  ptt_.PttOff();
  clearInside(graphics, 440, 440);
  return end;
}

void Transmitter::Synthesize(std::int32_t rows) {
  store_.Length = kBlockBytes;
  store_.SourceHandle = 0;
  store_.SourceOffset = blockBuffer_.address().packed();
  store_.DestHandle = handle_;
  store_.DestOffset = 0;
  SampleCount = 0;
  TxBarX = 1;
  float TxPeak = 0;
  pc_.graphics.setColour(10);
  TxAmp = 40000.0 / (MaxTones + 16);

  std::vector<float> steps;
  for (std::int32_t r = 1; r <= rows + 1; ++r) {
    steps.clear();
    for (int c = 1; c <= kToneColumns; ++c)
      if (ToneMatrix[c][r] == kWhite) steps.push_back(tables_.ToneStep[c]);
    for (int t = 1; t <= kRowSamples; ++t) {
      float sum = 0;
      for (float step : steps)
        sum = static_cast<float>(sum + tables_.SineTable[roundPositive(t * static_cast<double>(step)) % kSinePeriod]);
      if (t < kFadeInEnd) sum = sum * tables_.RampTable[kFadeInEnd - t];
      if (t > kFadeOutStart) sum = sum * tables_.RampTable[t - kFadeOutStart];
      // Up to 88 tones at TxAmp can pass full scale: clipped, never wrapped round.
      stageSample(clippedSample(TxAmp * sum));
      ++SampleCount;
      if (sum > TxPeak) TxPeak = sum;
      if (SampleCount % kSamplesPerChartLine == 1) {
        drawLevelLine(TxPeak);
        TxPeak = 0;
      }
    }
    pc_.runtime.checkStop();
  }
  for (int i = StageIndex; i <= kBlockSamples; ++i) blockBuffer_.set(i, 0);
  xms_.XmsMove(store_);
  store_.DestOffset += kBlockBytes;
}

void Transmitter::stageSample(std::int16_t sample) {
  blockBuffer_.set(StageIndex, sample);
  if (++StageIndex > kBlockSamples) {
    xms_.XmsMove(store_);
    store_.DestOffset += kBlockBytes;
    StageIndex = 1;
  }
}

void Transmitter::drawLevelLine(float peak) {
  // A peak beyond the box would leave marks that no later clearing fill reaches.
  const auto height = std::clamp<std::int64_t>(rt::roundHalfEven(TxAmp * peak / 700.0), 0, kChartHeight);
  const int x = 386 + TxBarX;
  pc_.graphics.line(x, kChartBottom - static_cast<int>(height), x, kChartBottom);
  ++TxBarX;
}

void Transmitter::StartPlayback() {
  sb_.SbAllocBuffer(dmaBuffer_, kHalfSamples);
  holdsBuffer_ = true;
  RefillHalf(0, 1);
  RefillHalf(kHalfSamples, 2);
  TxNext = 2 * kHalfSamples;
  sb_.SbSetCallback([this] { OnHalfDone(); });
}

bool Transmitter::InitCard() {
  cardStarted_ = sb_.SbInit(kBasePort, kIrq, kDmaChannel, kPlay, kRateHz);
  return cardStarted_;
}

void Transmitter::OnHalfDone() {
  const int half = sb_.SbHalf;
  if (TxNext < PlayTotal) {
    RefillHalf(TxNext, half);
    TxNext += kHalfSamples;
  } else {
    auto silence = pc_.machine.memory().bytes(dmaBuffer_.linear() + kHalfBytes * (half - 1), kHalfBytes);
    std::fill(silence.begin(), silence.end(), std::uint8_t{0});
  }
}

void Transmitter::RefillHalf(std::int32_t position, int half) {
  const std::int32_t copied = std::min<std::int32_t>(kHalfSamples, PlayTotal - position);
  const std::uint32_t target = dmaBuffer_.linear() + kHalfBytes * (half - 1);
  if (copied < kHalfSamples) {
    auto tail = pc_.machine.memory().bytes(target + 2 * copied, kHalfBytes - 2 * copied);
    std::fill(tail.begin(), tail.end(), std::uint8_t{0});
  }
  if (copied <= 0) return;
  sounddrv::XmsMoveRecord move;
  move.Length = static_cast<std::uint32_t>(2 * copied);
  move.SourceHandle = handle_;
  move.SourceOffset = static_cast<std::uint32_t>(2 * position);
  move.DestHandle = 0;
  move.DestOffset = machine::FarPointer::normalised(target).packed();
  xms_.XmsMove(move);
}

Transmitter::End Transmitter::Play() {
  gfx::Graphics& graphics = pc_.graphics;
  con::Console& console = pc_.console;
  int blink = 4;
  int step = 1;
  for (;;) {
    for (int i = 0; i < 7; ++i) {
      console.delayMs(85);
      graphics.captureImage(388, 100, 619, 144, imageBuffer_);
      graphics.drawImage(387, 100, imageBuffer_, gfx::PutMode::Copy);
    }
    if (step < 66) {
      graphics.captureImage(387, 222 - step, 497, 224, imageBuffer_);
      graphics.drawImage(509, 157, imageBuffer_, gfx::PutMode::Copy);
      step += 2;
    }
    showStatus(graphics, "TX", blink);
    blink = blink == 4 ? 13 : 4;
    if (sb_.SbDone) return End::Sent;
    if (ptt_.droppedForSuspend()) return End::Aborted;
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
  clearInside(pc_.graphics, 510, 158);
  clearInside(pc_.graphics, 388, 101);
  const std::uint8_t key = pc_.console.readKey();
  if (key == 0) pc_.console.readKey();
  endKey = key;
}

void Transmitter::StopPlayback() {
  if (cardStarted_) sb_.SbClose();
  cardStarted_ = false;
  sb_.SbSetCallback(nullptr);
  if (holdsBlock_) xms_.XmsFree(handle_);
  holdsBlock_ = false;
  if (holdsBuffer_) sb_.SbFreeBuffer(dmaBuffer_);
  holdsBuffer_ = false;
}

void Transmitter::reportShortage(std::uint16_t sizeKb) {
  pc_.graphics.close();
  con::Console& console = pc_.console;
  console.writeLine(" ERRO: memoria XMS insuficiente!");
  console.writeLine("       Bytes necessarios: " + std::to_string(std::uint32_t{sizeKb} * 1024u));
  console.writeLine("       Bytes livres:      " + std::to_string(std::uint32_t{xms_.XmsFreeKb()} * 1024u));
  pc_.runtime.halt(kShortageStatus);
}

}  // namespace cascata::live
