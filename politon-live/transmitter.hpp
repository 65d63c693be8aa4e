#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "politon-live/block_buffer.hpp"
#include "politon-live/live_tables.hpp"
#include "politon-live/tx_screen.hpp"
#include "politon-live/tx_identification.hpp"
#include "politon-live/tx_staging.hpp"
#include "politon-live/tx_synthesis.hpp"
#include "politon-live/tx_window.hpp"
#include "sounddrv/block_playback.hpp"

namespace cascata {
struct Pc;
}

namespace cascata::live {

class EditWindow;
class PttPort;

// The transmission of the edit window on Home: the window read, its sound synthesised and
// staged into extended memory while the level chart grows, then the transmitter keyed and the
// sound played with the moving preview until its end or a key, then unkeyed.
class Transmitter {
 public:
  enum class End {
    Sent,         // played to its end
    Aborted,      // a key (or a suspension) ended it; the key is in endKey
    NotStarted,   // a key came before keying, or no card or sound output: nothing was keyed
  };

  Transmitter(Pc& pc, sounddrv::SbDriver& sb, sounddrv::XmsStore& xms, BlockBuffer& blockBuffer,
              const LiveTables& tables, EditWindow& edit, PttPort& ptt, std::vector<std::uint8_t>& imageBuffer,
              TxIdentification* identification = nullptr);
  Transmitter(const Transmitter&) = delete;
  Transmitter& operator=(const Transmitter&) = delete;

  // Home, with the rows the turn computed.
  End ReadEditWindow(std::int32_t rows);

  // The byte of the key that ended the transmission (0 for an extended key), if one did.
  std::optional<std::uint8_t> endKey;
  // The card stopped answering: set when the transmission could not start or stopped early.
  bool cardFailed = false;
  // This transmission keyed nothing: the sound output did not open or take samples.
  bool soundOutputMissing = false;
  // This transmission was abandoned because the program was suspended (Ctrl+Z) while it sent.
  bool suspended = false;

  // What tests look at.
  const TxWindow& window() const { return window_; }
  const TxScreen& screen() const { return screen_; }
  const TxStaging& staging() const { return staging_; }
  double TxAmp = 0;
  std::int32_t PlayTotal = 0;
  std::int32_t sbStartCount = 0;
  // What the card plays: PlayTotal samples, and the ID with its silence when one ends it.
  std::int32_t soundSamples = 0;

 private:
  End Transmit(std::int32_t rows);
  // Keys the transmitter and plays the staged sound, once the card has answered.
  End send(sounddrv::BlockPlayback& playback, const sounddrv::XmsBlock& block);
  End play();
  void takeKey();
  [[noreturn]] void reportShortage(std::uint16_t sizeKb);

  Pc& pc_;
  sounddrv::SbDriver& sb_;
  sounddrv::XmsStore& xms_;
  PttPort& ptt_;
  TxIdentification* identification_;
  TxWindow window_;
  TxScreen screen_;
  TxSynthesis synthesis_;
  TxStaging staging_;
};

}  // namespace cascata::live
