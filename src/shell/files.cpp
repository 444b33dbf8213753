/*
 * Turns a path into a file open for reading or a FileFault: the path's type is checked through
 * std::filesystem first, only a regular file reaches fopen, and errno values from either step map
 * onto the same few faults that FileFaultText words for messages.
 */
#include "shell/files.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace shell {

// ENOTDIR counts as missing: some part of the path that should be a folder is not one.
FileFault FileFaultFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return FileFault::Missing;
    case EACCES:
    case EPERM: return FileFault::Denied;
    case EISDIR: return FileFault::Folder;
    default: return FileFault::Unreadable;
  }
}

std::FILE* OpenRegularFile(const char* path, FileFault* fault) {
  *fault = FileFault::None;
  std::error_code ec;
  // The type is asked for before the open: opening a FIFO blocks until
  // someone writes to it.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // A not-found type is reported as Missing; any other status error is mapped by its error code.
  if (ec) {
    *fault = status.type() == std::filesystem::file_type::not_found ? FileFault::Missing
                                                                     : FileFaultFromErrno(ec.value());
    return nullptr;
  }
  if (status.type() == std::filesystem::file_type::directory) {
    *fault = FileFault::Folder;
    return nullptr;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    *fault = FileFault::NotRegular;
    return nullptr;
  }
  // Cleared so that an fopen failure that sets no errno reports Unreadable rather than a stale
  // value.
  errno = 0;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) *fault = errno != 0 ? FileFaultFromErrno(errno) : FileFault::Unreadable;
  return file;
}

const char* FileFaultText(FileFault fault) {
  switch (fault) {
    case FileFault::None: return "readable";
    case FileFault::Missing: return "no such file";
    case FileFault::Denied: return "permission denied";
    case FileFault::Folder: return "a folder, not a file";
    case FileFault::NotRegular: return "not a regular file (a FIFO, socket or device)";
    case FileFault::Unreadable: return "cannot be opened";
  }
  // Reached only for a value outside the enumerators.
  return "cannot be opened";
}

}  // namespace shell
