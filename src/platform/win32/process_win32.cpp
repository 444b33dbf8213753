// Commands through cmd.exe, pipes by _popen, the console by _isatty.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>

#include "platform/process.h"

namespace platform {

// Surrounds s with double quotes and leaves the characters inside as they are.
std::string ShellQuote(const std::string& s) { return "\"" + s + "\""; }

const char* NullDevice() { return "NUL"; }

int RunShellCommand(const std::string& command) { return std::system(command.c_str()); }

namespace {

// Holds the number of the first caught signal, or 0 while none has come; only NoteInterrupt writes
// it, and FeedCommand and InterruptSignal read it.
volatile std::sig_atomic_t Interrupt = 0;

extern "C" void NoteInterrupt(int signal) {
  // Only the first signal is kept, so a later SIGTERM cannot replace the SIGINT that will be
  // reported.
  if (Interrupt == 0) Interrupt = signal;
  std::signal(signal, NoteInterrupt);  // the handler is reset on each signal here
}

}  // namespace

// cmd.exe has no process groups to stop and no pipes to poll: the command's
// standard error goes to a file in the temporary folder, read at its end.
struct Command {
  // line is the command with its standard error sent to the file named by log; last is the log's
  // last non-blank line once it has been read.
  std::string line, log, last;
  std::FILE* pipe = nullptr;
  // ran makes FinishCommand run or close the command once; status stays -1 until then.
  bool ran = false;
  int status = -1;
};

namespace {

// Reads byte by byte and treats both '\n' and '\r' as line ends, so CRLF yields an empty line that
// is skipped; lines of only spaces and tabs never replace last. For "a\r\n \r\nb", last becomes
// "b".
void ReadLog(Command* c) {
  std::FILE* f = std::fopen(c->log.c_str(), "rb");
  if (f) {
    std::string line;
    for (int ch; (ch = std::fgetc(f)) != EOF;) {
      if (ch == '\n' || ch == '\r') {
        if (line.find_first_not_of(" \t") != std::string::npos) c->last = line;
        line.clear();
      } else {
        line.push_back(static_cast<char>(ch));
      }
    }
    if (line.find_first_not_of(" \t") != std::string::npos) c->last = line;
    std::fclose(f);
  }
  // The log is removed even when it could not be opened.
  std::remove(c->log.c_str());
}

}  // namespace

Command* StartCommand(const std::string& command, bool feedInput) {
  char folder[MAX_PATH + 1], log[MAX_PATH + 1];
  // GetTempFileNameA with 0 creates the file, so its name is reserved; on failure nothing has been
  // allocated yet.
  if (GetTempPathA(sizeof folder, folder) == 0 || GetTempFileNameA(folder, "hm", 0, log) == 0) return nullptr;
  Command* c = new Command;
  c->log = log;
  c->line = command + " 2> \"" + c->log + "\"";
  // Without feedInput nothing starts here; FinishCommand runs the line through std::system later.
  if (feedInput) {
    c->pipe = _popen(c->line.c_str(), "wb");
    if (!c->pipe) {
      // Removes the file GetTempFileNameA created before failing.
      std::remove(c->log.c_str());
      delete c;
      return nullptr;
    }
  }
  return c;
}

Feed FeedCommand(Command* c, const void* bytes, size_t size, int) {
  // The interrupt test comes before each write, so feeding ends as Interrupted even while the pipe
  // still works; a command started without feedInput has no pipe and gets Failed.
  if (Interrupt != 0) return Feed::Interrupted;
  if (!c->pipe) return Feed::Failed;
  return std::fwrite(bytes, 1, size, c->pipe) == size ? Feed::Done : Feed::Failed;
}

int FinishCommand(Command* c) {
  // The first call either closes the pipe, where _pclose waits for the command and gives its
  // status, or runs the line; then it reads and removes the log; later calls only return the
  // stored status.
  if (!c->ran) {
    c->ran = true;
    if (c->pipe) {
      c->status = _pclose(c->pipe);
      c->pipe = nullptr;
    } else {
      c->status = std::system(c->line.c_str());
    }
    ReadLog(c);
  }
  return c->status;
}

// With no process group to stop, stopping waits for the command to end.
void StopCommand(Command* c) { FinishCommand(c); }

std::string CommandLastLine(const Command* c) { return c->last; }

void FreeCommand(Command* c) {
  if (!c) return;
  // A command still fed through its pipe is closed first so it ends before its log is removed.
  if (c->pipe) FinishCommand(c);
  std::remove(c->log.c_str());
  delete c;
}

std::FILE* CreateNewFile(const std::string& path) {
  // _O_EXCL makes the open fail when the path already exists, so no file is overwritten.
  const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* f = _fdopen(fd, "wb");
  // When wrapping fails, the descriptor is closed and nullptr returned.
  if (!f) _close(fd);
  return f;
}

void CatchInterrupts() {
  for (int s : {SIGINT, SIGTERM, SIGBREAK}) std::signal(s, NoteInterrupt);
}

int InterruptSignal() { return Interrupt; }

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGBREAK: return "SIGBREAK";
    default: return "a signal";
  }
}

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
  // For example, 20,000,000 kernel ticks plus 5,000,000 user ticks give 2.5 seconds.
  return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;  // 100 ns units
}

// The folder of the .exe, in the code page the data files are opened with.
std::string ProgramFolder() {
  char path[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  // A length equal to the buffer size means the path was cut short, so an empty string is
  // returned.
  if (n == 0 || n >= sizeof path) return {};
  std::string folder(path, n);
  const size_t sep = folder.find_last_of("\\/");
  if (sep == std::string::npos) return {};
  // The folder without its trailing separator: "C:\\app\\tool.exe" gives "C:\\app".
  return folder.substr(0, sep);
}

}  // namespace platform
