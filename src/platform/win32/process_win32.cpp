// Commands through cmd.exe, pipes by _popen, the console by _isatty.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <io.h>

#include <csignal>
#include <cstdlib>

#include "platform/process.h"

namespace platform {

std::string ShellQuote(const std::string& s) { return "\"" + s + "\""; }

const char* NullDevice() { return "NUL"; }

int RunShellCommand(const std::string& command) { return std::system(command.c_str()); }

std::FILE* OpenPipeTo(const std::string& command) { return _popen(command.c_str(), "wb"); }

int ClosePipe(std::FILE* pipe) { return _pclose(pipe); }

std::string DescribeExitStatus(int status) {
  if (status == -1) return "could not be run";
  return "exit status " + std::to_string(status);
}

// Windows has no SIGPIPE: a write to a closed pipe already fails.
void IgnoreBrokenPipes() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

double ThreadCpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;  // 100 ns units
}

// The folder of the .exe, in the code page the data files are opened with.
std::string ProgramFolder() {
  char path[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  if (n == 0 || n >= sizeof path) return {};
  std::string folder(path, n);
  const size_t sep = folder.find_last_of("\\/");
  if (sep == std::string::npos) return {};
  return folder.substr(0, sep);
}

}  // namespace platform
