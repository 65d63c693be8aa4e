/*
 * Opens, locks, reads and rewrites the settings file and writes its backup, by fixed names
 * relative to the current directory. Absence and excess size go back to the caller as false and an
 * empty optional, while a failed lock, read or replacement check is reported through the runtime
 * and ends the run. The bytes readSettingsFile returns are the caller's to keep; the two writers
 * take spans.
 */
#include "assina/settings_files.hpp"

#include <string>

#include "assina/file_names.hpp"
#include "assina/station_settings.hpp"
#include "platform/runtime/edit_lock.hpp"
#include "platform/runtime/file.hpp"
#include "platform/runtime/replacement.hpp"
#include "platform/runtime/runtime.hpp"

namespace cascata::assina {

namespace {
constexpr std::size_t kPresenceRecordBytes = 128;
constexpr char kNothingWritten[] = "nothing was written";
}  // namespace

bool settingsFilePresent(rt::Runtime& runtime) {
  rt::File file(runtime, std::string(kSettingsFileName), kPresenceRecordBytes);
  if (file.tryOpenRead() != rt::IoResult::Ok) return false;
  file.tryClose();
  return true;
}

void lockSettingsFile(rt::Runtime& runtime, rt::EditLock& lock) {
  const std::string name(kSettingsFileName);
  int osErrno = 0;
  switch (lock.tryLock(name, osErrno)) {
    case rt::EditLock::Outcome::Locked: return;
    case rt::EditLock::Outcome::HeldElsewhere:
      // fatal ends the run, so control does not go on into the Failed case.
      runtime.fatal(runtime.programName() + ": \"" + name +
                        "\" is being edited by another run of assina; nothing was written, try again when it ends",
                    static_cast<int>(rt::IoResult::AccessDenied));
    case rt::EditLock::Outcome::Failed:
      runtime.fatalIo(name, rt::ioResultFromErrno(osErrno, rt::IoDirection::Open, name.c_str()), osErrno,
                      kNothingWritten);
  }
}

void checkFilesReplaceable(rt::Runtime& runtime) {
  // The names are tried in turn and the first that fails is the one reported.
  for (std::string_view name : {kIdSoundFileName, kBackupFileName, kSettingsFileName}) {
    int osErrno = 0;
    if (rt::IoResult code = rt::checkReplaceable(std::string(name), osErrno); code != rt::IoResult::Ok)
      runtime.fatalIo(std::string(name), code, osErrno, kNothingWritten);
  }
}

std::optional<SettingsBuffer> readSettingsFile(rt::Runtime& runtime) {
  // A record size of 1 makes the counts below counts of bytes.
  rt::File file(runtime, std::string(kSettingsFileName), 1);
  file.openRead();
  // One byte more than the buffer holds tells a file that does not fit from one that just fits.
  SettingsBuffer bytes(kSettingsCapacityBytes + 1);
  std::size_t bytesRead = 0;
  if (rt::IoResult code = file.tryReadSome(bytes.data(), bytes.size(), bytesRead); code != rt::IoResult::Ok)
    runtime.fatalIo(file.name(), code, 0);
  file.close();
  // With room for 25002 bytes, a file of 25001 reads as 25001 and passes; a longer one fills the
  // buffer and is refused.
  if (bytesRead > kSettingsCapacityBytes) return std::nullopt;
  // Without this the unread rest of the buffer, zeros, would be taken for part of the settings.
  bytes.resize(bytesRead);
  return bytes;
}

void writeBackup(rt::Runtime& runtime, std::span<const std::uint8_t> bytes) {
  rt::File file(runtime, std::string(kBackupFileName), 1);
  file.create();
  file.write(bytes.data(), bytes.size());
  file.close();
}

void writeSettingsFile(rt::Runtime& runtime, std::span<const std::uint8_t> bytes) {
  rt::File file(runtime, std::string(kSettingsFileName), 1);
  file.create();
  file.write(bytes.data(), bytes.size());
  file.close();
}

}  // namespace cascata::assina
