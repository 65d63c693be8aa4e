#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fotosom/unseen_conversion.hpp"

namespace cascata::fotosom {

// Exit status of a batch in which a picture was refused or its sound could not be written.
inline constexpr int kRefusedStatus = 1;

struct BatchOptions {
  SoundValues values;
  bool fit = true;                     // scale a picture outside the grid to fit it
  std::optional<std::uint64_t> seed;   // of the column offsets; the virtual clock's time of day otherwise
  std::optional<std::string> output;   // the sound's file name, for a batch of one picture
  std::optional<std::string> outputDir;  // where the sounds go; beside each picture otherwise
  bool quiet = false;                  // no result lines
  std::optional<std::string> preview;  // the waterfall picture of a batch of one picture's sound
};

// The sound's file name for a picture: the output given, else the picture's name with the
// extension of the kind, in the output folder or beside the picture.
std::string soundNameFor(const std::string& picture, const BatchOptions& options);

// Each picture is this many units of work, handed out as its conversion goes.
inline constexpr std::int64_t kUnitsPerPicture = 1000;
// Takes units of work done, from any thread.
using BatchProgress = std::function<void(std::int64_t units)>;

// Every picture to its own sound file, several at a time across the processors, each as the
// screens would make it for the same values. A picture that cannot be used is one line on
// standard error naming it and why, nothing is written for it and the batch goes on; each
// file written is one line on standard output. Gives 0 when every sound was written,
// kRefusedStatus when one was not, 128 + the signal when a signal stopped the batch (the
// sounds not finished are not written).
int convertPictures(const std::vector<std::string>& pictures, const BatchOptions& options,
                    const BatchProgress& progress = {});

}  // namespace cascata::fotosom
