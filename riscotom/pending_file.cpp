/*
 * Writes to a temporary file and renames it over the target; the calls go create, write, finish,
 * commit.
 */
#include "riscotom/pending_file.hpp"

#include <filesystem>
#include <system_error>

namespace cascata::riscotom {

PendingFile::PendingFile(rt::Runtime& runtime, std::string target)
    : target_(std::move(target)), temporaryName_(target_ + ".tmp"), file_(runtime, temporaryName_, 1) {}

PendingFile::~PendingFile() { drop(); }

rt::IoResult PendingFile::create() {
  rt::IoResult result = file_.tryCreate();
  created_ = result == rt::IoResult::Ok;
  return result;
}

rt::IoResult PendingFile::write(std::span<const std::uint8_t> bytes) { return file_.tryWrite(bytes.data(), bytes.size()); }

rt::IoResult PendingFile::finish() { return file_.tryClose(); }

rt::IoResult PendingFile::commit() {
  std::error_code error;
  std::filesystem::rename(temporaryName_, target_, error);
  // A failed rename leaves committed_ false, so the destructor still removes the temporary file.
  if (error) return rt::ioResultFromErrno(error.value(), rt::IoDirection::Create, target_.c_str());
  committed_ = true;
  return rt::IoResult::Ok;
}

void PendingFile::drop() {
  // If create failed, a file of that name was not made here and is left alone; after commit the
  // name has moved away.
  if (!created_ || committed_) return;
  if (file_.isOpen()) file_.tryClose();
  std::error_code ignored;
  std::filesystem::remove(temporaryName_, ignored);
}

}  // namespace cascata::riscotom
