#pragma once
#include <string>

namespace cascata::rt {

// An advisory lock on a file for the whole of an edit (read, change, replace), held while the
// object lives: two runs never edit the same file at once, and none edits a copy another has
// already replaced. Programs that do not take it are not kept out.
class EditLock {
 public:
  enum class Outcome { Locked, HeldElsewhere, Failed };

  EditLock() = default;
  ~EditLock();
  EditLock(const EditLock&) = delete;
  EditLock& operator=(const EditLock&) = delete;

  // Takes the lock on the file of that name (found in any case, as files are opened; where a
  // symlink points), without waiting. On Failed, osErrno says why.
  Outcome tryLock(const std::string& typedName, int& osErrno);

 private:
#ifdef _WIN32
  void* mutex_ = nullptr;  // a named mutex: a lock held open on the file would stop its replacement there
#else
  int descriptor_ = -1;
#endif
};

}  // namespace cascata::rt
