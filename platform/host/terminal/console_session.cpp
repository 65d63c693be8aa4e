#include "platform/host/terminal/console_session.hpp"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <span>
#include <utility>

#include "platform/host/last_page.hpp"
#include "platform/host/terminal/console_keys.hpp"

namespace cascata::host {

namespace {

// Keys are read as events, Ctrl+C stays the console's, and the mouse selects nothing: a click
// in quick-edit mode would stop the program's output until the operator pressed a key.
constexpr DWORD kInputMode = ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
// No wrap at the end of a line, so the last cell of the page never scrolls it.
constexpr DWORD kPageMode = ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
// Larger writes are given in parts: older consoles refuse writes of 64 KB and over.
constexpr std::size_t kWriteChars = 8192;

// What giving the console back needs, kept where the crash handlers reach it.
struct Found {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;  // the screen buffer the program was started with
  DWORD inputMode = 0;
  DWORD outputMode = 0;
};
Found found;
std::atomic<bool> consoleTaken{false};
LPTOP_LEVEL_EXCEPTION_FILTER previousCrashFilter = nullptr;
void (*previousAbort)(int) = SIG_DFL;

// The console handle behind a standard stream as the C library has it now (a test may have put
// a file in its place).
HANDLE handleOf(std::FILE* stream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }

void giveBack() {
  if (!consoleTaken.exchange(false)) return;
  SetConsoleActiveScreenBuffer(found.output);
  SetConsoleMode(found.input, found.inputMode);
  // Set again, though the program never sets it: Wine gives a buffer made active again the
  // output mode of the one shown before it.
  SetConsoleMode(found.output, found.outputMode);
}

LONG WINAPI onCrash(EXCEPTION_POINTERS* exception) {
  giveBack();
  return previousCrashFilter != nullptr ? previousCrashFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

extern "C" void onAbort(int signalNumber) {
  giveBack();
  std::signal(signalNumber, previousAbort);
  std::raise(signalNumber);
}

// Whether the buffer moves its cursor as a virtual-terminal sequence says: consoles before
// Windows 10, and Wine's, take the mode and then write the sequence out as text.
bool followsEscapes(HANDLE buffer) {
  constexpr wchar_t kMove[] = L"\x1B[2;3H";
  DWORD written = 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  return WriteConsoleW(buffer, kMove, static_cast<DWORD>(std::size(kMove) - 1), &written, nullptr) &&
         GetConsoleScreenBufferInfo(buffer, &info) && info.dwCursorPosition.X == 2 &&
         info.dwCursorPosition.Y == info.srWindow.Top + 1;
}

// Writes UTF-8 text to a console buffer as the UTF-16 it takes, whatever the code page.
void writeUtf8(HANDLE buffer, std::string_view bytes) {
  if (bytes.empty()) return;
  std::wstring text(bytes.size(), L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                         static_cast<int>(text.size()));
  for (std::size_t at = 0; at < static_cast<std::size_t>(std::max(length, 0));) {
    DWORD written = 0;
    const auto part = static_cast<DWORD>(std::min(kWriteChars, static_cast<std::size_t>(length) - at));
    if (!WriteConsoleW(buffer, text.data() + at, part, &written, nullptr) || written == 0) return;
    at += written;
  }
}

// A screen buffer for the page, as large as the window the operator sees.
HANDLE makePage(HANDLE shown) {
  HANDLE page = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (page == INVALID_HANDLE_VALUE) return page;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(shown, &info)) {
    const COORD window{static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                       static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
    SetConsoleScreenBufferSize(page, window);  // no scroll bars where the console allows it
  }
  return page;
}

}  // namespace

std::unique_ptr<ConsoleSession> ConsoleSession::openStandardStreams(std::string& reason) {
  const HANDLE input = handleOf(stdin);
  const HANDLE output = handleOf(stdout);
  DWORD inputMode = 0, outputMode = 0;
  if (!GetConsoleMode(input, &inputMode) || !GetConsoleMode(output, &outputMode)) {
    reason = "standard input and output are not a console";
    return nullptr;
  }
  if (found.input != INVALID_HANDLE_VALUE) {
    reason = "the console is already in use";
    return nullptr;
  }
  const HANDLE page = makePage(output);
  if (page == INVALID_HANDLE_VALUE) {
    reason = "cannot make a screen buffer in the console";
    return nullptr;
  }
  const bool escapes = SetConsoleMode(page, kPageMode) && followsEscapes(page);
  if (!escapes) SetConsoleMode(page, ENABLE_PROCESSED_OUTPUT);
  found = Found{input, output, inputMode, outputMode};
  previousCrashFilter = SetUnhandledExceptionFilter(onCrash);
  previousAbort = std::signal(SIGABRT, onAbort);
  std::unique_ptr<ConsoleSession> session(new ConsoleSession(page, escapes));
  session->takeOver();
  return session;
}

std::unique_ptr<HostTerminal> openHostTerminal(std::string& reason) { return ConsoleSession::openStandardStreams(reason); }

bool standardStreamsAreTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(handleOf(stdin), &mode) && GetConsoleMode(handleOf(stdout), &mode);
}

bool writeLastPage(const gfx::Screen& screen) {
  if (lastPageText(screen, false).empty()) return false;
  const HANDLE output = handleOf(stdout);
  DWORD mode = 0;
  if (!GetConsoleMode(output, &mode)) {
    std::fputs(lastPageText(screen, false).c_str(), stdout);
    std::fflush(stdout);
    return true;
  }
  // The colours need the escape sequences followed in the operator's own buffer: its mode is
  // changed for the page only, and only where a buffer of the program's own shows that it can.
  const HANDLE trial = makePage(output);
  bool colours = trial != INVALID_HANDLE_VALUE && SetConsoleMode(trial, kPageMode) && followsEscapes(trial);
  if (trial != INVALID_HANDLE_VALUE) CloseHandle(trial);
  colours = colours && SetConsoleMode(output, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  std::fflush(stdout);
  writeUtf8(output, lastPageText(screen, colours));
  if (colours) SetConsoleMode(output, mode);
  return true;
}

void ConsoleSession::takeOver() {
  SetConsoleMode(found.input, kInputMode);
  SetConsoleActiveScreenBuffer(page_);
  consoleTaken = true;
  taken_ = true;
  forget();
}

ConsoleSession::~ConsoleSession() {
  restore();
  SetUnhandledExceptionFilter(previousCrashFilter);
  std::signal(SIGABRT, previousAbort);
  CloseHandle(page_);
  found = Found{};
}

void ConsoleSession::restore() {
  giveBack();
  taken_ = false;
}

void ConsoleSession::resume() {
  if (!taken_) takeOver();
}

bool ConsoleSession::takeDisturbed() {
  if (!std::exchange(resized_, false)) return false;
  forget();
  return true;
}

TerminalSize ConsoleSession::size() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(page_, &info)) return {25, 80};
  return {info.srWindow.Bottom - info.srWindow.Top + 1, info.srWindow.Right - info.srWindow.Left + 1};
}

void ConsoleSession::write(std::string_view bytes) {
  if (taken_) writeUtf8(page_, bytes);
}

void ConsoleSession::draw(TerminalPainter& painter, const gfx::Screen& screen) {
  if (followsEscapes_) HostTerminal::draw(painter, screen);
  else if (taken_) drawCells(screen);
}

void ConsoleSession::drawCells(const gfx::Screen& screen) {
  const TerminalSize shown = size();
  std::vector<TerminalCell> page = TerminalPainter::cells(screen, shown);
  const int columns = std::min(shown.columns, gfx::Screen::kTextColumns);
  if (page != drawn_ && !page.empty()) {
    std::vector<CHAR_INFO> cells(page.size());
    for (std::size_t index = 0; index < page.size(); ++index) {
      cells[index].Char.UnicodeChar = static_cast<WCHAR>(page[index].glyph);
      // The console's attribute is the PC's, but for the top bit: a bright background, not blinking.
      cells[index].Attributes = page[index].attribute & 0x7F;
    }
    const COORD extent{static_cast<SHORT>(columns), static_cast<SHORT>(page.size() / columns)};
    SMALL_RECT area{0, 0, static_cast<SHORT>(extent.X - 1), static_cast<SHORT>(extent.Y - 1)};
    WriteConsoleOutputW(page_, cells.data(), extent, COORD{0, 0}, &area);
    drawn_ = std::move(page);
  }
  const bool cursorShown =
      screen.cursorVisible() && screen.cursorRow() < shown.rows && screen.cursorColumn() < shown.columns;
  const int row = cursorShown ? screen.cursorRow() : -1;
  const int column = cursorShown ? screen.cursorColumn() : -1;
  if (row == cursorRow_ && column == cursorColumn_) return;
  const CONSOLE_CURSOR_INFO cursor{25, cursorShown ? TRUE : FALSE};
  SetConsoleCursorInfo(page_, &cursor);
  if (cursorShown) SetConsoleCursorPosition(page_, COORD{static_cast<SHORT>(column), static_cast<SHORT>(row)});
  cursorRow_ = row;
  cursorColumn_ = column;
}

std::vector<std::uint8_t> ConsoleSession::readKeys(int timeoutMs, rt::Clock&) {
  std::vector<std::uint8_t> keys;
  const DWORD waited = WaitForSingleObject(found.input, static_cast<DWORD>(std::max(timeoutMs, 0)));
  if (waited == WAIT_FAILED) gone_ = true;
  if (waited != WAIT_OBJECT_0) return keys;
  INPUT_RECORD records[64];
  for (;;) {
    DWORD waiting = 0, count = 0;
    if (!GetNumberOfConsoleInputEvents(found.input, &waiting) ||
        (waiting > 0 && !ReadConsoleInputW(found.input, records, std::min<DWORD>(waiting, std::size(records)), &count))) {
      gone_ = true;
      return keys;
    }
    if (count == 0) return keys;
    for (const INPUT_RECORD& record : std::span(records, count)) {
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) resized_ = true;
      if (record.EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      appendConsoleKeyBytes({key.bKeyDown != FALSE, key.wRepeatCount, key.wVirtualKeyCode,
                             static_cast<char16_t>(key.uChar.UnicodeChar), key.dwControlKeyState},
                            keys);
    }
  }
}

// The console gone is the console closed, which the control handler turns into SIGTERM's end.
int ConsoleSession::stopStatus() const { return gone_ ? 128 + SIGTERM : 0; }

}  // namespace cascata::host
