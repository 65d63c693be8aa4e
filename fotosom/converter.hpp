#pragma once
#include <string>

#include "fotosom/amplitude_grid.hpp"
#include "fotosom/picture_file.hpp"

namespace cascata {
struct Pc;
}

namespace cascata::fotosom {

// What the converter keeps from one prompt to the next during a run.
struct ConverterState {
  std::string spectralWidthText;  // as typed, shown in the summary
  int spectralWidthHz = 0;
  std::string pixelDurationText;
  int pixelMs = 0;
  std::string pictureName;      // as typed, the stem of the sound file
  std::string pictureFileName;  // with ".bmp"
  CheckedPicture picture;
  char outputChoice = 0;  // 'M' or 'W'
  std::string currentDirectory;
  AmplitudeGrid grid;
};

// The whole program on the given PC. Ends normally (status 0) after the final message or
// Esc; halts with 254 when the graphics screen cannot be opened.
void runConverter(Pc& pc);

}  // namespace cascata::fotosom
