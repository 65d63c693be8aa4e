#pragma once
#include <cstdint>

namespace cascata {
struct Pc;
}
namespace cascata::sounddrv {
class SbDriver;
class XmsBlock;
class XmsStore;
}  // namespace cascata::sounddrv

namespace cascata::politon {

enum class PlaybackEnd {
  Finished,      // the whole sound went out
  Aborted,       // a key stopped it
  NoCard,        // no card answered; nothing was started
  NoSoundDevice, // the card answered but its sound would go nowhere; nothing was started
  CardStopped,   // the card stopped interrupting before the end
};

// The text-mode playback of the sound in the extended-memory block: the notices, the wait for
// the end or a key, and the release of card, block and buffer, however it ends. A card that
// is missing or goes silent gets a line of its own.
PlaybackEnd playSound(Pc& pc, sounddrv::SbDriver& sb, sounddrv::XmsStore& xms, sounddrv::XmsBlock& sound,
                      std::int32_t soundSamples);

}  // namespace cascata::politon
