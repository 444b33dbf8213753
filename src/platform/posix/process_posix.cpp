// Commands through /bin/sh (fork and exec, with pipes polled so that a
// stuck command is noticed), exclusive creates by O_EXCL, signals by
// sigaction, the terminal by isatty.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

namespace {

volatile std::sig_atomic_t Interrupt = 0;

extern "C" void NoteInterrupt(int signal) {
  if (Interrupt == 0) Interrupt = signal;
}

}  // namespace

struct Command {
  pid_t pid = -1;  // also its process group
  int input = -1;  // the write end of its standard input, or -1
  int errors = -1;  // the read end of its standard error, -1 after its end
  std::string line, last;
  bool ended = false;
  int status = -1;
};

namespace {

void SetFlags(int fd) {
  fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void CloseFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

// Reads what the command has written to its standard error so far, keeping
// only the last line with any text (a line can be long; a few kilobytes of
// it are enough to tell).
void ReadErrors(Command* c) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(c->errors, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        CloseFd(&c->errors);
        if (c->line.find_first_not_of(" \t") != std::string::npos) c->last = c->line;
        c->line.clear();
      }
      return;
    }
    for (ssize_t i = 0; i < n; ++i) {
      const char ch = buffer[i];
      if (ch == '\n' || ch == '\r') {
        if (c->line.find_first_not_of(" \t") != std::string::npos) c->last = c->line;
        c->line.clear();
      } else if (c->line.size() < 4096) {
        c->line.push_back(ch);
      }
    }
  }
}

bool Reap(Command* c, int options) {
  if (c->ended) return true;
  int status = 0;
  const pid_t r = waitpid(c->pid, &status, options);
  if (r == c->pid) {
    c->ended = true;
    c->status = status;
    return true;
  }
  if (r < 0 && errno != EINTR) {
    c->ended = true;  // nothing left to wait for
    return true;
  }
  return false;
}

}  // namespace

Command* StartCommand(const std::string& command, bool feedInput) {
  int in[2] = {-1, -1}, err[2] = {-1, -1};
  if (feedInput && pipe(in) != 0) return nullptr;
  const int devNull = feedInput ? -1 : open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (pipe(err) != 0 || (!feedInput && devNull < 0)) {
    for (int fd : {in[0], in[1], err[0], err[1], devNull})
      if (fd >= 0) close(fd);
    return nullptr;
  }
  // The shell gives its place to the command, so that stopping the process
  // stops the command itself.
  const std::string line = "exec " + command;
  const char* text = line.c_str();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    setpgid(0, 0);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int s : {SIGPIPE, SIGINT, SIGTERM}) sigaction(s, &dfl, nullptr);
    dup2(feedInput ? in[0] : devNull, 0);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], err[0], err[1], devNull})
      if (fd > 2) close(fd);
    execl("/bin/sh", "sh", "-c", text, static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int fd : {in[0], err[1], devNull})
    if (fd >= 0) close(fd);
  if (pid < 0) {
    for (int fd : {in[1], err[0]})
      if (fd >= 0) close(fd);
    return nullptr;
  }
  setpgid(pid, pid);  // whichever of the two runs first
  Command* c = new Command;
  c->pid = pid;
  c->input = in[1];
  c->errors = err[0];
  if (c->input >= 0) SetFlags(c->input);
  SetFlags(c->errors);
  return c;
}

Feed FeedCommand(Command* c, const void* bytes, size_t size, int stallSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto* p = static_cast<const unsigned char*>(bytes);
  Clock::time_point progress = Clock::now();
  while (size > 0) {
    if (Interrupt != 0) return Feed::Interrupted;
    if (c->input < 0) return Feed::Failed;
    pollfd fds[2] = {{c->input, POLLOUT, 0}, {c->errors, POLLIN, 0}};
    const int r = poll(fds, c->errors >= 0 ? 2 : 1, 250);
    if (r < 0 && errno != EINTR) return Feed::Failed;
    if (r > 0 && c->errors >= 0 && fds[1].revents != 0) ReadErrors(c);
    if (r > 0 && fds[0].revents != 0) {
      // A reader that has gone makes the write fail with EPIPE (SIGPIPE is
      // ignored), which ends the feed.
      const ssize_t n = write(c->input, p, size);
      if (n > 0) {
        p += n;
        size -= static_cast<size_t>(n);
        progress = Clock::now();
      } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        return Feed::Failed;
      }
    }
    if (Clock::now() - progress >= std::chrono::seconds(stallSeconds)) return Feed::Stalled;
  }
  return Feed::Done;
}

void StopCommand(Command* c) {
  CloseFd(&c->input);
  if (!c->ended) {
    kill(-c->pid, SIGTERM);
    // A moment to end on its own terms (an encoder removes its output),
    // then no more.
    for (int i = 0; i < 40 && !Reap(c, WNOHANG); ++i) usleep(50000);
    if (!c->ended) {
      kill(-c->pid, SIGKILL);
      while (!Reap(c, 0)) {
      }
    }
  }
  if (c->errors >= 0) ReadErrors(c);
  CloseFd(&c->errors);
}

int FinishCommand(Command* c) {
  CloseFd(&c->input);
  while (c->errors >= 0) {
    if (Interrupt != 0) {
      StopCommand(c);
      return c->status;
    }
    pollfd fd{c->errors, POLLIN, 0};
    if (poll(&fd, 1, 250) > 0) ReadErrors(c);
  }
  while (!Reap(c, 0)) {
    if (Interrupt != 0) {
      StopCommand(c);
      break;
    }
  }
  return c->status;
}

std::string CommandLastLine(const Command* c) {
  return c->line.find_first_not_of(" \t") != std::string::npos ? c->line : c->last;
}

void FreeCommand(Command* c) {
  if (!c) return;
  if (!c->ended || c->input >= 0 || c->errors >= 0) StopCommand(c);
  delete c;
}

std::FILE* CreateNewFile(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    const int error = errno;
    close(fd);
    unlink(path.c_str());
    errno = error;
  }
  return f;
}

void CatchInterrupts() {
  for (int s : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    if (sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction a {};
    a.sa_handler = NoteInterrupt;
    sigemptyset(&a.sa_mask);
    a.sa_flags = 0;  // no SA_RESTART: a wait in progress returns and looks at the note
    sigaction(s, &a, nullptr);
  }
}

int InterruptSignal() { return Interrupt; }

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
  }
}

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
