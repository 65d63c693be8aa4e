#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/devices/audio_stream.hpp"
#include "platform/graphics/screen.hpp"
#include "platform/runtime/host_link.hpp"

namespace cascata::politon::testing {

// A line output that keeps everything it is given.
struct KeptAudio final : dev::AudioStream {
  void start(dev::AudioDirection, int rateHz) override { startRatesHz.push_back(rateHz); }
  void play(std::span<const std::int16_t> samples) override { played.insert(played.end(), samples.begin(), samples.end()); }
  void capture(std::span<std::int16_t> samples) override {
    for (auto& sample : samples) sample = 0;
  }
  void stop() override {}
  std::vector<int> startRatesHz;
  std::vector<std::int16_t> played;
};

// A host in front of the test's own, for failures the script cannot cause.
class HostInFront : public rt::HostLink {
 public:
  explicit HostInFront(rt::HostLink& behind) : behind_(behind) {}
  void service(rt::WaitKind why) override { behind_.service(why); }
  bool openDisplay(std::string& reason) override { return behind_.openDisplay(reason); }
  void showFatalMessage(const std::string& line) override { behind_.showFatalMessage(line); }

 private:
  rt::HostLink& behind_;
};

// The text page as lines without their trailing blanks.
inline std::vector<std::string> pageLines(const gfx::Screen& screen) {
  std::vector<std::string> lines;
  for (int row = 0; row < gfx::Screen::kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < gfx::Screen::kTextColumns; ++column)
      line += static_cast<char>(screen.cell(row, column).character);
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

// The row of the page holding exactly this line, or -1.
inline int pageRowOf(const gfx::Screen& screen, const std::string& line) {
  const std::vector<std::string> lines = pageLines(screen);
  for (std::size_t row = 0; row < lines.size(); ++row)
    if (lines[row] == line) return static_cast<int>(row);
  return -1;
}

}  // namespace cascata::politon::testing
