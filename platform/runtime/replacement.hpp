#pragma once
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

#include "platform/runtime/io_result.hpp"

namespace cascata::rt {

// A file being made in the place of another: written to a temporary file beside the target and
// put in its place only when complete, so that a full disk, a failure or a stop leaves the old
// file as it was, and a reader never sees half of the new one.
struct Replacement {
  std::filesystem::path target;     // where the finished file goes: the name given, or the file a symlink of that name points to
  std::filesystem::path temporary;  // empty when there is none (not made yet, or already put in place or removed)
  bool replacesAFile = false;  // something of that name was there, and stays if the new file fails
};

// Makes the temporary file in the target's folder: a new name that nobody else holds, never
// through a symlink, with the mode and owner of the file it replaces. An existing target must
// be a regular file that may be written (a read-only file is refused as DOS refuses it).
// Gives the open descriptor, or -1 with the code and the system's error number.
int beginReplacement(const std::filesystem::path& name, Replacement& replacement, IoResult& code, int& osErrno);

// Whether a file of that name (a program's name, found in any case) could be made now: beginReplacement's checks
// of the target, and a folder that takes new files. For a program that must change nothing
// when one of its files cannot be replaced.
IoResult checkReplaceable(const std::string& typedName, int& osErrno);

// Puts the temporary file (its data already synced) in the target's place, then syncs the
// folder so that the new name survives a power cut.
IoResult finishReplacement(Replacement& replacement, int& osErrno);

// What putting files in place together came to.
struct PlacementOutcome {
  IoResult code = IoResult::Ok;
  std::size_t failedFile = 0;  // on a failure, the one that could not be put in place
  int osErrno = 0;
  bool oldFilesKept = true;  // on a failure, every target holds what it held before (or nothing, as before)
};

// Puts temporary files (their data synced) in their targets' places as one change: each old file
// but the last is first kept under a temporary name of its own beside it, then the renames
// follow back to back with nothing between them, then one sync of the folder. When one cannot be put in place
// (on Windows, a file another program holds open), those before it are undone from the kept
// files. The temporary files of the failed one and those after it are left to their owners.
PlacementOutcome finishReplacementsTogether(std::span<Replacement* const> replacements);

// Removes the temporary file, if there is one; the target is not touched.
void abandonReplacement(Replacement& replacement);

}  // namespace cascata::rt
