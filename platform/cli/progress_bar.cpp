/*
 * Counts finished work and redraws one terminal line from the count. The bar appears on
 * construction, add counts and redraws at intervals, and finish, which the destructor also calls,
 * blanks the line. add and finish take the mutex, since several threads may count. A Terminal with
 * no write function makes a silent bar that still counts.
 */
#include "platform/cli/progress_bar.hpp"

#include <algorithm>
#include <chrono>

#include "platform/runtime/operator_channel.hpp"

namespace cascata::cli {

namespace {

constexpr int kBarCells = 30;
// Often enough to look alive, seldom enough to cost nothing beside the work.
constexpr std::int64_t kRedrawUs = 100'000;
// A guess of the time left from less than this is noise.
constexpr std::int64_t kFirstEstimateUs = 500'000;

// The steady clock does not run backwards, so elapsed times hold when the system time is changed.
std::int64_t wallClockUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

ProgressBar::Terminal operatorTerminal(bool quiet) {
  if (quiet || !rt::operatorWatchesTerminal()) return {};
  return {rt::showOperatorProgress, wallClockUs};
}

std::string minutesAndSeconds(std::int64_t us) {
  // Rounds up, so 1 us left shows as 0:01 and 61.2 s as 1:02.
  const std::int64_t seconds = (us + 999'999) / 1'000'000;
  const std::string secondsText = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (secondsText.size() < 2 ? "0" : "") + secondsText;
}

}  // namespace

ProgressBar::ProgressBar(std::string label, std::int64_t totalUnits, bool quiet)
    : ProgressBar(std::move(label), totalUnits, operatorTerminal(quiet)) {}

ProgressBar::ProgressBar(std::string label, std::int64_t totalUnits, Terminal terminal)
    : label_(std::move(label)), totalUnits_(std::max<std::int64_t>(totalUnits, 1)), terminal_(std::move(terminal)) {
  if (terminal_.write) {
    startUs_ = terminal_.nowUs();
    draw(startUs_);
  }
}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::add(std::int64_t units) {
  std::lock_guard lock(mutex_);
  doneUnits_ = std::min(doneUnits_ + units, totalUnits_);
  if (!terminal_.write || finished_) return;
  const std::int64_t nowUs = terminal_.nowUs();
  // The last unit is drawn whatever the interval, so the bar reaches 100%.
  if (nowUs - drawnUs_ >= kRedrawUs || doneUnits_ == totalUnits_) draw(nowUs);
}

void ProgressBar::finish() {
  std::lock_guard lock(mutex_);
  if (!terminal_.write || finished_) return;
  // From here on a late add, or the destructor after an explicit finish, writes nothing over the
  // result lines.
  finished_ = true;
  terminal_.write("\r" + std::string(drawnWidth_, ' ') + "\r");
}

// The caller holds the mutex, except the constructor, whose object no other thread has yet.
void ProgressBar::draw(std::int64_t nowUs) {
  std::string text = line(label_, doneUnits_, totalUnits_, nowUs - startUs_);
  const std::size_t width = text.size();
  // A shorter line than the last leaves none of the last one's tail behind it.
  if (width < drawnWidth_) text += std::string(drawnWidth_ - width, ' ');
  terminal_.write("\r" + text);
  drawnUs_ = nowUs;
  // Keeps the widest line so far, which is the width finish has to blank.
  drawnWidth_ = std::max(drawnWidth_, width);
}

std::string ProgressBar::line(std::string_view label, std::int64_t doneUnits, std::int64_t totalUnits,
                              std::int64_t elapsedUs) {
  totalUnits = std::max<std::int64_t>(totalUnits, 1);
  doneUnits = std::clamp<std::int64_t>(doneUnits, 0, totalUnits);
  const auto filled = static_cast<int>(doneUnits * kBarCells / totalUnits);
  std::string text = std::string(label) + " [" + std::string(filled, '#') + std::string(kBarCells - filled, '.') +
                     "] " + std::to_string(doneUnits * 100 / totalUnits) + "%";
  // 1 of 4 units after 2 s gives 7 filled cells of 30, 25% and 2 * 3 / 1 = 6 s, shown as 0:06
  // left.
  if (doneUnits > 0 && doneUnits < totalUnits && elapsedUs >= kFirstEstimateUs) {
    const auto leftUs = static_cast<std::int64_t>(static_cast<double>(elapsedUs) * static_cast<double>(totalUnits - doneUnits) /
                                                 static_cast<double>(doneUnits));
    text += "  " + minutesAndSeconds(leftUs) + " left";
  }
  return text;
}

}  // namespace cascata::cli
