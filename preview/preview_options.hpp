#pragma once
#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <string>

#include "preview/preview_file.hpp"

namespace cascata::preview {

// How a waterfall is drawn, as every command line that draws one takes it: --low and --high
// (the band across), --rows-per-second, --palette and --range (the dB the colours span).
void addViewOptions(CLI::App& app, PreviewOptions& options);
// After parsing: what the values mean together (--high given, a band that is one). An empty
// optional when they fit, else the mistake in one line.
std::optional<std::string> settleViewOptions(const CLI::App& app, PreviewOptions& options);

// --preview PICTURE.png on a generator's command line: the waterfall of the sound it writes.
CLI::Option* addPreviewOption(CLI::App& app, std::string& picture);

// The waterfall of a sound a generator has just written, with its rows as tall as its tone
// columns are wide: aspectHzPerSecond is the hertz between the generator's columns over the
// seconds of its rows, so its picture keeps its proportions. False with one line.
bool writeGeneratedPreview(const std::filesystem::path& sound, const std::filesystem::path& picture,
                           double aspectHzPerSecond, std::string& error);

}  // namespace cascata::preview
