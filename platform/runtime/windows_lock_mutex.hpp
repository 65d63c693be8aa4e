#pragma once
#include <filesystem>
#include <string>

namespace cascata::rt {

// The name of the mutex that locks a file or a folder, one per path however it was written:
// kind ("edit", "folder") and a hash of the full path in Unicode and in one case. A mutex's
// name ends at MAX_PATH characters, so the path itself would leave a folder 231 characters deep
// no room; and the ANSI code page would make every folder of other letters the same '?'.
std::wstring lockMutexName(const wchar_t* kind, const std::filesystem::path& path);

// The mutex's existence is the lock: whoever made it holds it, and Windows frees it when the
// run ends, however it ends. On Taken, held (a HANDLE) is the new mutex, the one it held before
// closed; otherwise held is as it was and osErrno tells why.
enum class MutexTake { Taken, HeldElsewhere, Failed };
MutexTake takeLockMutex(const std::wstring& name, void*& held, int& osErrno);

}  // namespace cascata::rt
