#pragma once
#include <filesystem>

namespace cascata::rt {

// Keeps other runs from putting files in place in one folder while this run does, held while
// the object lives: files that go in together (a sound and its picture) are never mixed with
// another run's of the same names. The folder is what is locked because neither file need exist
// yet, and a lock file of its own would be left behind.
class FolderLock {
 public:
  enum class Outcome { Locked, HeldElsewhere, Failed };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on the folder, without waiting. On Failed, osErrno says why.
  Outcome tryLock(const std::filesystem::path& folder, int& osErrno);

 private:
#ifdef _WIN32
  void* mutex_ = nullptr;  // a named mutex, as the edit lock's: Windows frees it however the run ends
#else
  int descriptor_ = -1;
#endif
};

}  // namespace cascata::rt
