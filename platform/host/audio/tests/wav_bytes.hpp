/*
 * Builds WAV bytes in memory and moves them to and from disk for the audio tests. samplesAsBytes
 * turns samples into a data body, wavBytes wraps it in a header, and writeFile puts the result
 * into a ScratchFolder. The header is written field by field here, without wavHeader, so the
 * parser is tested against an independent layout.
 */
#pragma once
#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cascata::host {

// A WAV file's bytes, made by hand: PCM with the given layout, an optional chunk before "data".
inline std::vector<std::uint8_t> wavBytes(int rateHz, int channels, int bits, const std::vector<std::uint8_t>& data,
                                          bool extraChunk = false) {
  std::vector<std::uint8_t> out;
  // Puts the lowest bytes of the value first, as WAV fields are stored: put(8000, 4) gives 40 1F
  // 00 00.
  auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto tag = [&](const char* name) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(name[i]));
  };
  tag("RIFF");
  // Holds the place of the RIFF size, which is filled in once the whole length is known.
  put(0, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(static_cast<std::uint32_t>(channels), 2);
  put(static_cast<std::uint32_t>(rateHz), 4);
  put(static_cast<std::uint32_t>(rateHz * channels * bits / 8), 4);
  put(static_cast<std::uint32_t>(channels * bits / 8), 2);
  put(static_cast<std::uint32_t>(bits), 2);
  if (extraChunk) {
    tag("LIST");
    put(3, 4);
    // The tag copies four characters, so the string's closing zero serves as the padding; the size
    // above still says 3.
    tag("abc");  // three bytes of body and one of padding
  }
  tag("data");
  put(static_cast<std::uint32_t>(data.size()), 4);
  for (std::uint8_t byte : data) out.push_back(byte);
  // The RIFF size leaves out its own tag and size field, hence the 8.
  std::uint32_t riff = static_cast<std::uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  return out;
}

inline std::vector<std::uint8_t> samplesAsBytes(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> bytes;
  for (std::int16_t sample : samples) {
    bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
    // Going through the unsigned type makes the shift bring in zeros: -5 is FFFB and is stored as
    // FB FF.
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(sample) >> 8));
  }
  return bytes;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // The temporary stream is closed at the end of the statement, so the file can be read as soon as
  // this returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty vector, which parseWav refuses.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder under the system's temporary one, removed with the object.
struct ScratchFolder {
  explicit ScratchFolder(const std::string& name)
      : path(std::filesystem::temp_directory_path() / ("cascata-" + name + "-" + std::to_string(::getpid()))) {
    // The process number keeps test programs running at once apart; a folder left behind under the
    // same name is emptied first.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

}  // namespace cascata::host
