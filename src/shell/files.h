// Opening the data files for reading. Only a regular file is opened: a
// folder cannot be read as data, and a FIFO or a device would block the
// open or the reads for ever, so they are refused before anything is opened.
#pragma once

#include <cstdint>
#include <cstdio>

namespace shell {

enum class FileFault : uint8_t {
  None,
  Missing,     // no such file
  Denied,      // no permission to read it
  Folder,      // a folder of that name
  NotRegular,  // a FIFO, socket or device
  Unreadable,  // any other reason the open failed
};

// Opens path for reading in binary mode when it names a regular file;
// otherwise returns null with the reason in *fault.
std::FILE* OpenRegularFile(const char* path, FileFault* fault);

// The reason behind an errno value from a failed open.
FileFault FileFaultFromErrno(int error);

// A few words for a message: "no such file", "permission denied", ...
const char* FileFaultText(FileFault fault);

}  // namespace shell
