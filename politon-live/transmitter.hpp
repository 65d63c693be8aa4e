#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "politon-live/block_buffer.hpp"
#include "platform/runtime/worker_pool.hpp"
#include "politon-live/live_tables.hpp"
#include "sounddrv/sb_driver.hpp"
#include "sounddrv/xms_store.hpp"

namespace cascata {
struct Pc;
}

namespace cascata::live {

class EditWindow;
class PttPort;

inline constexpr int kRowSamples = 2900;
inline constexpr int kMaxRows = 64;

// The transmission of the edit window on Home: the window's pixels read into the ToneMatrix,
// every row synthesised into extended memory while the level chart grows, then the
// transmitter keyed and the sound played with the moving preview until its end or a key.
class Transmitter {
 public:
  enum class End {
    Sent,         // played to its end
    Aborted,      // a key (or a suspension) ended it; the key is in endKey
    NotStarted,   // a key came before keying, or the card did not answer: nothing was keyed
  };

  Transmitter(Pc& pc, sounddrv::SbDriver& sb, sounddrv::XmsStore& xms, BlockBuffer& blockBuffer,
              const LiveTables& tables, EditWindow& edit, PttPort& ptt, std::vector<std::uint8_t>& imageBuffer);
  ~Transmitter();
  Transmitter(const Transmitter&) = delete;
  Transmitter& operator=(const Transmitter&) = delete;

  // Home, with the rows the turn computed.
  End ReadEditWindow(std::int32_t rows);

  // The byte of the key that ended the transmission (0 for an extended key), if one did.
  std::optional<std::uint8_t> endKey;
  // The card stopped answering: set when the transmission could not start or stopped early.
  bool cardFailed = false;

  // What tests look at.
  std::array<std::array<std::uint8_t, kMaxRows + 1>, kToneColumns + 1> ToneMatrix{};
  std::array<std::uint8_t, 71> RowCount{};
  std::uint8_t MaxTones = 0;
  double TxAmp = 0;
  std::int32_t PlayTotal = 0;
  std::int32_t SampleCount = 0;
  std::int32_t TxBarX = 1;
  std::int32_t sbStartCount = 0;

 private:
  End Transmit(std::int32_t rows);
  void Synthesize(std::int32_t rows);
  // The faded sums of one row's 2900 samples, into its place of sums_.
  void sumRow(std::int32_t row);
  void storeBlock(std::span<const std::int16_t, kBlockSamples> block);
  void drawLevelLine(float peak);
  void StartPlayback();
  bool InitCard();
  void OnHalfDone();
  void RefillHalf(std::int32_t position, int half);
  void StopPlayback();
  End Play();
  void takeKey();
  [[noreturn]] void reportShortage(std::uint16_t sizeKb);

  Pc& pc_;
  sounddrv::SbDriver& sb_;
  sounddrv::XmsStore& xms_;
  BlockBuffer& blockBuffer_;
  const LiveTables& tables_;
  EditWindow& edit_;
  PttPort& ptt_;
  std::vector<std::uint8_t>& imageBuffer_;

  std::uint16_t handle_ = 0;
  bool holdsBlock_ = false;
  bool holdsBuffer_ = false;
  bool cardStarted_ = false;
  int StageIndex = 1;
  sounddrv::XmsMoveRecord store_;
  machine::FarPointer dmaBuffer_{};
  std::int32_t TxNext = 0;
  rt::ExitChain::Token exitToken_ = 0;
  std::vector<float> sums_;
  rt::WorkerPool workers_;
};

// The extended block a transmission of this many rows asks for, in KB: every 8192-byte block
// stored in it.
std::uint16_t transmitBlockKb(std::int32_t rows);

}  // namespace cascata::live
