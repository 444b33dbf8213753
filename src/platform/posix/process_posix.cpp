// Commands through /bin/sh, pipes by popen, the terminal by isatty.
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/process.h"

namespace platform {

// Single quotes for the POSIX shell; a quote inside becomes '\''.
std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

const char* NullDevice() { return "/dev/null"; }

int RunShellCommand(const std::string& command) { return std::system(command.c_str()); }

std::FILE* OpenPipeTo(const std::string& command) { return popen(command.c_str(), "w"); }

int ClosePipe(std::FILE* pipe) { return pclose(pipe); }

std::string DescribeExitStatus(int status) {
  if (status == -1) return "could not be run";
  // The wait status as POSIX lays it out: the signal in the low 7 bits,
  // the exit status in the next byte.
  const int signal = status & 0x7F;
  if (signal == 0) {
    const int code = (status >> 8) & 0xFF;
    // The command runs under the shell, which reports a child killed by
    // signal N as status 128 + N and a missing command as 127.
    if (code == 127) return "exit status 127 (command not found)";
    if (code > 128 && code < 160)
      return "exit status " + std::to_string(code) + " (killed by signal " + std::to_string(code - 128) + ")";
    return "exit status " + std::to_string(code);
  }
  return "killed by signal " + std::to_string(signal);
}

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

bool StderrIsTerminal() { return isatty(fileno(stderr)) != 0; }

double ThreadCpuSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Linux names the program's file in /proc; elsewhere (a browser) the link is
// not there and the answer is empty.
std::string ProgramFolder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string folder(path, static_cast<size_t>(n));
  const size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : folder.substr(0, slash);
}

}  // namespace platform
