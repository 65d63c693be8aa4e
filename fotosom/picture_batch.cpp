#include "fotosom/picture_batch.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "fotosom/picture_grid.hpp"
#include "platform/images/decode.hpp"
#include "platform/images/fit.hpp"
#include "platform/runtime/operator_channel.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/runtime/worker_pool.hpp"
#include "platform/runtime/host_names.hpp"
#include "preview/preview_options.hpp"

namespace cascata::fotosom {

namespace {

namespace fs = std::filesystem;

constexpr img::GridBounds kGrid{kMinWidth, kMaxWidth, kMinHeight, kMaxHeight};
// What the conversions running at once may hold between them, beside what a picture's file
// decodes to: each keeps every raw value of its sound for the second pass.
constexpr std::uint64_t kBatchBudgetBytes = 40ull << 20;
constexpr std::uint64_t kConversionOverheadBytes = 1ull << 20;  // a screen nobody sees, tables, a block

unsigned processors() { return std::max(1u, std::thread::hardware_concurrency()); }

// How many conversions run at once: one per processor, as many as the budget holds for the
// longest sound the values can give.
unsigned conversionsAtOnce(std::size_t pictures, int pixelMs) {
  const std::uint64_t longest = std::uint64_t{kMaxHeight + 1} * 11 * static_cast<std::uint64_t>(pixelMs);
  const std::uint64_t perConversion = longest * sizeof(std::int32_t) + kConversionOverheadBytes;
  const auto byBudget = static_cast<unsigned>(std::max<std::uint64_t>(1, kBatchBudgetBytes / perConversion));
  return static_cast<unsigned>(std::min<std::size_t>({processors(), byBudget, std::max<std::size_t>(1, pictures)}));
}

struct Batch {
  explicit Batch(const BatchProgress& progressOfBatch) : progress(progressOfBatch) {}
  const BatchProgress& progress;
  std::atomic<std::size_t> next{0};
  std::atomic<int> stopStatus{0};
  std::atomic<bool> anyFailed{false};
  std::mutex outputMutex;  // one result line at a time
};

// How far one conversion is, in units of work: the synthesis hands the host a moment after
// each segment of each of its two passes.
class PictureProgress {
 public:
  explicit PictureProgress(const BatchProgress& progress) : progress_(progress) {}
  ~PictureProgress() { reach(kUnitsPerPicture); }
  void setSegments(int segments) { segments_ = segments; }
  void segmentDone() {
    if (segments_ > 0) reach(std::min<std::int64_t>(kUnitsPerPicture - 1, ++done_ * kUnitsPerPicture / segments_));
  }

 private:
  void reach(std::int64_t units) {
    if (progress_ && units > reported_) progress_(units - reported_);
    reported_ = std::max(reported_, units);
  }
  const BatchProgress& progress_;
  int segments_ = 0;
  int done_ = 0;
  std::int64_t reported_ = 0;
};

// The host of one conversion: no display, the progress of its segments, and the end of the
// run as soon as the batch is stopped.
class BatchHost final : public rt::HostLink {
 public:
  BatchHost(rt::Runtime& runtime, Batch& batch, PictureProgress& progress)
      : runtime_(runtime), batch_(batch), progress_(progress) {}
  void service(rt::WaitKind why) override {
    if (const int status = batch_.stopStatus.load()) runtime_.halt(status);
    if (why == rt::WaitKind::Progress) progress_.segmentDone();
  }
  bool openDisplay(std::string&) override { return true; }
  void showFatalMessage(const std::string&) override {}

 private:
  rt::Runtime& runtime_;
  Batch& batch_;
  PictureProgress& progress_;
};

void refuse(Batch& batch, const std::string& picture, const std::string& reason) {
  rt::tellOperator("fotosom: " + picture + ": " + reason + "; nothing was written");
  batch.anyFailed = true;
}

// The picture as the grid takes it, or nothing when it cannot be used (told).
std::optional<img::Image> pictureForGrid(Batch& batch, const std::string& picture, const BatchOptions& options) {
  img::Decoded decoded = img::readPictureFile(picture);
  if (!decoded.ok()) {
    refuse(batch, picture, decoded.refusal);
    return std::nullopt;
  }
  img::Image& image = *decoded.image;
  if (img::fitsInside(image, kGrid)) return std::move(image);
  if (!options.fit) {
    refuse(batch, picture, *sizeRefusal(image.width, image.height) + " (without --no-fit it is scaled to fit)");
    return std::nullopt;
  }
  return img::fitInto(image, kGrid);
}

std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

// Drawn with the picture's own aspect: its columns' spacing in Hz over its rows' seconds.
bool writePreviewOf(Batch& batch, const std::string& soundName, const AmplitudeGrid& grid, const BatchOptions& options) {
  const double columnHz = static_cast<double>(options.values.spectralWidthHz) / std::max(1, grid.width - 1);
  const double rowSeconds = 11.0 * options.values.pixelMs / soundfile::kSampleRateHz;
  std::string error;
  if (preview::writeGeneratedPreview(soundName, *options.preview, columnHz / rowSeconds, error)) return true;
  rt::tellOperator("fotosom: " + *options.preview + ": " + error);
  batch.anyFailed = true;
  return false;
}

void convertOne(Batch& batch, const std::string& picture, const std::string& soundName, const BatchOptions& options,
                unsigned workersEach) {
  PictureProgress progress(batch.progress);
  const std::optional<img::Image> image = pictureForGrid(batch, picture, options);
  if (!image) return;
  const AmplitudeGrid grid = gridOf(*image);
  progress.setSegments(2 * (grid.height + 1));

  rt::Runtime runtime("fotosom", std::make_unique<rt::VirtualClock>());
  BatchHost host(runtime, batch, progress);
  runtime.setHost(&host);
  rt::WorkerPool workers(workersEach);
  const std::uint64_t seed = options.seed.value_or(static_cast<std::uint64_t>(runtime.clock().timeOfDayCs()));
  const fs::path name(soundName);
  // The command line names files as the host does; the program holds them as DOS did.
  const std::string stem = rt::dosNameOf(name.parent_path() / name.stem());
  bool written = false;
  const int status = runtime.run([&] { written = writePictureSound(runtime, workers, grid, options.values, seed, stem); });
  if (status >= 128) {
    int none = 0;
    batch.stopStatus.compare_exchange_strong(none, status);
    batch.anyFailed = true;
  } else if (status != 0) {
    batch.anyFailed = true;  // the run-time has told why
  } else if (!written) {
    refuse(batch, picture, "every pixel is black: there is nothing to hear");
  } else if (options.preview && !writePreviewOf(batch, soundName, grid, options)) {
    // the sound stands; what went wrong with its picture has been told
  } else if (!options.quiet) {
    const double seconds = (grid.height + 1) * 11.0 * options.values.pixelMs / soundfile::kSampleRateHz;
    std::lock_guard lock(batch.outputMutex);
    std::printf("%s: %d x %d from %s, %s s\n", soundName.c_str(), grid.width, grid.height, picture.c_str(),
                secondsText(seconds).c_str());
    std::fflush(stdout);
  }
}

}  // namespace

std::string soundNameFor(const std::string& picture, const BatchOptions& options) {
  if (options.output) return *options.output;
  const fs::path path(picture);
  const fs::path folder = options.outputDir ? fs::path(*options.outputDir) : path.parent_path();
  return (folder / path.stem()).string() + (options.values.kind == soundfile::SoundFileKind::Wav ? ".wav" : ".mmv");
}

int convertPictures(const std::vector<std::string>& pictures, const BatchOptions& options,
                    const BatchProgress& progress) {
  Batch batch(progress);
  // Two pictures of one name (a.png and a.jpg) would write one sound: the later is refused.
  std::vector<std::string> soundNames;
  std::vector<bool> taken(pictures.size(), true);
  std::set<fs::path> seen;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    soundNames.push_back(soundNameFor(pictures[i], options));
    if (!seen.insert(fs::path(soundNames[i]).lexically_normal()).second) {
      refuse(batch, pictures[i], "its sound would go to " + soundNames[i] + ", as an earlier picture's does");
      taken[i] = false;
    }
  }

  const unsigned atOnce = conversionsAtOnce(pictures.size(), options.values.pixelMs);
  const unsigned workersEach = std::max(1u, processors() / atOnce);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < atOnce; ++t)
    threads.emplace_back([&] {
      while (batch.stopStatus.load() == 0) {
        const std::size_t i = batch.next.fetch_add(1);
        if (i >= pictures.size()) break;
        if (taken[i])
          convertOne(batch, pictures[i], soundNames[i], options, workersEach);
        else if (progress)
          progress(kUnitsPerPicture);
      }
    });
  for (std::thread& thread : threads) thread.join();
  if (const int status = batch.stopStatus.load()) return status;
  return batch.anyFailed ? kRefusedStatus : 0;
}

}  // namespace cascata::fotosom
