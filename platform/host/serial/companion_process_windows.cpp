/*
 * Starts a companion program with CreateProcessW and exchanges lines with it over two anonymous
 * pipes, one for each direction. start() leaves the child only its own pipe ends and a copy of
 * standard error, and keeps the opposite ends and the process handle in the object. send() writes
 * a line at once, while receive() polls the pipe and collects bytes in pending_ until a newline
 * arrives. The destructor closes the child's input before waiting, since that is the signal to
 * end.
 */
#include "platform/host/serial/companion_process.hpp"

#include <windows.h>

#include <chrono>
#include <cstring>

#include "platform/runtime/windows_errors.hpp"

namespace cascata::host {

namespace {

// A command line whose words the child's C library splits back as they were.
std::wstring quoted(const std::wstring& word) {
  std::wstring out = L"\"";
  int backslashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes matter only before a quote: there each is doubled and one more escapes the
    // quote, so one backslash and a quote become three backslashes and a quote. Before any other
    // character they go out as counted.
    out.append(static_cast<std::size_t>(c == L'"' ? backslashes * 2 + 1 : backslashes), L'\\');
    backslashes = 0;
    out += c;
  }
  // Trailing backslashes are doubled, or the last would escape the closing quote: a word ending in
  // one backslash gets two.
  out.append(static_cast<std::size_t>(backslashes * 2), L'\\');
  return out + L"\"";
}

std::wstring wide(const std::string& text) {
  // The first call only measures, the second converts. The length is passed explicitly, so no
  // terminating null is counted, and an empty text gives an empty string.
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::string errorText(DWORD error) { return std::strerror(rt::errnoFromWindows(error)); }

// Setting the handle to null makes a second call on it harmless.
void closeHandle(void*& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  handle = nullptr;
}

}  // namespace

std::unique_ptr<CompanionProcess> CompanionProcess::start(const std::filesystem::path& program,
                                                          const std::vector<std::string>& arguments,
                                                          std::string& why) {
  // Pipes made with this are inheritable at both ends; this program's two ends have that taken
  // away again below.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE childIn = nullptr, toChild = nullptr, fromChild = nullptr, childOut = nullptr;
  if (!::CreatePipe(&childIn, &toChild, &inheritable, 0) || !::CreatePipe(&fromChild, &childOut, &inheritable, 0)) {
    why = errorText(::GetLastError());
    for (HANDLE handle : {childIn, toChild, fromChild, childOut})
      if (handle != nullptr) ::CloseHandle(handle);
    return nullptr;
  }
  // This program's ends stay here: the child's copy of them would keep its input open.
  ::SetHandleInformation(toChild, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(fromChild, HANDLE_FLAG_INHERIT, 0);
  // The child needs an inheritable handle, which this program's own standard error may not be, so
  // a duplicate is made for it. It stays null when there is no standard error.
  HANDLE childErr = nullptr;
  if (HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE); err != nullptr && err != INVALID_HANDLE_VALUE)
    ::DuplicateHandle(::GetCurrentProcess(), err, ::GetCurrentProcess(), &childErr, 0, TRUE, DUPLICATE_SAME_ACCESS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childIn;
  startup.hStdOutput = childOut;
  startup.hStdError = childErr;
  // The program is also the first word of the command line, as the child expects in argv[0].
  // CreateProcessW may write into this buffer, so it has to be a modifiable string.
  std::wstring commandLine = quoted(program.wstring());
  for (const std::string& argument : arguments) commandLine += L" " + quoted(wide(argument));
  PROCESS_INFORMATION started{};
  // Without a console and in a group of its own: the console's Ctrl+C and close reach only this
  // program, which then unkeys through the companion.
  const BOOL ok = ::CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                   DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &started);
  // Read before the CloseHandle calls, which could overwrite it. The child's pipe ends are then
  // closed here whether or not it started: while this program held childOut, receive() could not
  // notice that the child had gone.
  const DWORD error = ::GetLastError();
  ::CloseHandle(childIn);
  ::CloseHandle(childOut);
  if (childErr != nullptr) ::CloseHandle(childErr);
  if (!ok) {
    ::CloseHandle(toChild);
    ::CloseHandle(fromChild);
    why = program.string() + ": " + errorText(error);
    return nullptr;
  }
  ::CloseHandle(started.hThread);
  std::unique_ptr<CompanionProcess> companion(new CompanionProcess);
  companion->process_ = started.hProcess;
  companion->toChild_ = toChild;
  companion->fromChild_ = fromChild;
  return companion;
}

// The answer pipe stays open during the wait, so that a last answer from the child still has
// somewhere to go. A child still running after the wait is not terminated; only its handle is
// closed.
CompanionProcess::~CompanionProcess() {
  closeHandle(toChild_);
  ::WaitForSingleObject(process_, kEndWaitMs);
  closeHandle(fromChild_);
  closeHandle(process_);
}

bool CompanionProcess::send(std::string_view line) {
  std::string whole(line);
  whole += '\n';
  DWORD written = 0;
  return ::WriteFile(toChild_, whole.data(), static_cast<DWORD>(whole.size()), &written, nullptr) &&
         written == whole.size();
}

bool CompanionProcess::receive(std::string& line, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
      line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    // An anonymous pipe has no waiting with a time limit: it is looked at every few ms.
    DWORD available = 0;
    if (!::PeekNamedPipe(fromChild_, nullptr, 0, nullptr, &available, nullptr)) return false;
    // The deadline counts only while the pipe is empty, so a timeout of 0 still takes what has
    // already arrived.
    if (available == 0) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      ::Sleep(2);
      continue;
    }
    char buffer[256];
    DWORD got = 0;
    // Asking for no more than is available keeps ReadFile from blocking. With 300 bytes waiting,
    // one round takes 256 and the next 44.
    if (!::ReadFile(fromChild_, buffer, available < sizeof buffer ? available : sizeof buffer, &got, nullptr) ||
        got == 0)
      return false;
    pending_.append(buffer, got);
  }
}

std::filesystem::path thisProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD size = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A result equal to the buffer size means the path was cut short, so the current folder is used
  // instead, as on failure.
  if (size == 0 || size == MAX_PATH) return ".";
  return std::filesystem::path(path).parent_path();
}

}  // namespace cascata::host
