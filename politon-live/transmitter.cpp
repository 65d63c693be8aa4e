/*
 * Reads the tone pattern back from the edit window's pixels, sums the marked tones of each row
 * into samples kept in extended memory, and plays them through a two-half DMA buffer. The whole
 * sound is stored before the card starts; from then on the driver's callback copies it half by
 * half while the foreground loop moves the preview and watches for an end. Flags record what has
 * been acquired, so the same cleanup can follow a normal end, the exit chain or the destructor.
 */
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
constexpr std::int32_t kSinePeriod = 628;
constexpr int kWhite = 15;
constexpr std::uint32_t kHalfBytes = 2 * kHalfSamples;
constexpr std::uint8_t kPlay = 1;
constexpr int kChartBottom = 144;
constexpr int kChartHeight = 44;  // the transmit level box's inside above the baseline
constexpr int kSamplesPerChartLine = 800;
// The card is stopped once the last row has faded out, not inside its fade.
constexpr std::int32_t kStopBeforeEnd = 512;
constexpr int kShortageStatus = 2;

// The SineTable entry of a phase, rounded ties to even: the phases of a transmission are
// positive and below 2^31, so this is plain 32-bit work without a branch.
std::int32_t sineIndex(double phase) {
  const auto whole = static_cast<std::int32_t>(phase);
  const double fraction = phase - static_cast<double>(whole);
  // Of the ties only an odd whole goes up: 2.5 gives 2, 3.5 gives 4.
  const std::int32_t up = (fraction > 0.5) | ((fraction == 0.5) & (whole & 1));
  // The remainder follows the rounding, so 627.6 becomes 628 and wraps to entry 0.
  return (whole + up) % kSinePeriod;
}

std::int16_t clippedSample(double value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(rt::roundHalfEven(value), -32768, 32767));
}
}  // namespace

// Counts one row more than is played, as Synthesize stores it too: 10 rows give 31900 samples, 8
// blocks, 64 KB.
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
  // A run that ends by an exception unwinds the program before the exit chain runs.
  StopPlayback();
  // The exit action holds this object's address, so it must not outlive it.
  pc_.runtime.exitChain().remove(exitToken_);
}

Transmitter::End Transmitter::ReadEditWindow(std::int32_t rows) {
  gfx::Graphics& graphics = pc_.graphics;
  MaxTones = 0;
  RowCount.fill(0);
  // Synthesize sums rows + 1 rows, so one more is read here; ToneMatrix ends at row 64, which
  // limits rows to 63.
  for (std::int32_t r = 1; r <= rows + 1; ++r) {
    for (int c = 1; c <= kToneColumns; ++c) {
      // Row 1 is the lowest line, y = 221, and later rows lie above it.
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
  // reportShortage does not return, so past this line handle_ is a block that StopPlayback must
  // free.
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
    // Both halves hold sound before the card is set up, so it has no empty buffer to play.
    StartPlayback();
    if (InitCard()) {
      // Keyed only once the card has answered; a failed start leaves end at NotStarted.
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
  // The sound stops before the transmitter is released. Both calls are also reached when nothing
  // was keyed.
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
  // The busiest row sets one gain for the whole sound: 24 tones give 40000 / 40 = 1000. The 16
  // also keeps an empty window from dividing by zero.
  TxAmp = 40000.0 / (MaxTones + 16);

  // The rows are independent: their faded sums are made side by side, then staged in order.
  sums_.resize(static_cast<std::size_t>(rows + 1) * kRowSamples);
  workers_.start(static_cast<std::size_t>(rows + 1), 1, [this](std::size_t begin, std::size_t end) {
    for (std::size_t row = begin; row < end; ++row) sumRow(static_cast<std::int32_t>(row) + 1);
  });
  // The loop below reads sums_, so every row must be finished first. The workers need no lock,
  // since each row writes only its own 2900 places.
  workers_.wait();

  std::array<std::int16_t, kBlockSamples> staged{};
  StageIndex = 1;
  for (float sum : sums_) {
    // Up to 88 tones at TxAmp can pass full scale: clipped, never wrapped round.
    staged[StageIndex - 1] = clippedSample(TxAmp * sum);
    if (++StageIndex > kBlockSamples) {
      storeBlock(staged);
      StageIndex = 1;
    }
    ++SampleCount;
    if (sum > TxPeak) TxPeak = sum;
    // True at samples 1, 801, 1601 and so on, so the first line shows a single sample and each
    // later one the highest sum of 800.
    if (SampleCount % kSamplesPerChartLine == 1) {
      drawLevelLine(TxPeak);
      TxPeak = 0;
    }
  }
  // staged still holds samples of the block before, which must not follow the end of the sound.
  std::fill(staged.begin() + (StageIndex - 1), staged.end(), std::int16_t{0});
  storeBlock(staged);
}

// Phases start afresh at t = 1 in each row, and one ramp table serves both fades, its index
// growing towards the row's edges: 699 at t = 1, 700 at t = 2900.
void Transmitter::sumRow(std::int32_t row) {
  std::vector<float> steps;
  for (int c = 1; c <= kToneColumns; ++c)
    if (ToneMatrix[c][row] == kWhite) steps.push_back(tables_.ToneStep[c]);
  float* out = sums_.data() + static_cast<std::size_t>(row - 1) * kRowSamples;
  for (int t = 1; t <= kRowSamples; ++t) {
    float sum = 0;
    // Rounded to float after each tone, so the column order of steps is part of the result.
    for (float step : steps) sum = static_cast<float>(sum + tables_.SineTable[sineIndex(t * static_cast<double>(step))]);
    if (t < kFadeInEnd) sum = sum * tables_.RampTable[kFadeInEnd - t];
    if (t > kFadeOutStart) sum = sum * tables_.RampTable[t - kFadeOutStart];
    out[t - 1] = sum;
  }
}

// Blocks must come in playing order, because each call moves the destination on by one block.
void Transmitter::storeBlock(std::span<const std::int16_t, kBlockSamples> block) {
  blockBuffer_.fill(block);
  xms_.XmsMove(store_);
  store_.DestOffset += kBlockBytes;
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
  // Once the sound is used up the half is silenced, or its old samples would be heard again.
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
  // position counts 16-bit samples, the move counts bytes.
  move.SourceOffset = static_cast<std::uint32_t>(2 * position);
  // For an XMS move handle 0 means conventional memory, with the offset read as a segment:offset
  // pointer.
  move.DestHandle = 0;
  move.DestOffset = machine::FarPointer::normalised(target).packed();
  xms_.XmsMove(move);
}

// One pass takes about 595 ms, seven preview shifts of 85 ms, and the ends are checked once per
// pass, so a key can wait that long. A finished sound is tested first and counts as Sent even if a
// key is waiting.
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
    // step runs 1, 3, up to 65, uncovering two more lines of the window each pass until the top
    // reaches y = 157.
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
  // An extended key arrives as 0 and then its code; the second read keeps that code from passing
  // as another key.
  if (key == 0) pc_.console.readKey();
  endKey = key;
}

// Can be called repeatedly, as each flag is cleared after its release. The card is closed first,
// while the buffer and the block it plays from still exist.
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
