// What the capture and the long runs ask of the operating system besides a
// window and sound: commands run through the system's shell, a pipe into
// one, the terminal, and the processor time of a thread.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

// One argument quoted for the system's shell.
std::string ShellQuote(const std::string& argument);
// The shell's name for the device that throws output away.
const char* NullDevice();

// Runs a command line through the shell and waits for it. Its status: 0 for
// success, -1 when it could not be run at all.
int RunShellCommand(const std::string& command);

// One command (not a list: the shell gives its place to it) started
// through the shell, optionally fed through a pipe
// into its standard input. Its standard error is kept by the program, not
// written to a file: the last lines it said can be told even when the disk
// it writes to is full. On Linux it runs in a process group of its own, so
// that the program decides when it stops (a Ctrl+C reaches the program,
// which stops the command and cleans up after it).
struct Command;
// Null when it cannot be started.
Command* StartCommand(const std::string& command, bool feedInput);
enum class Feed : unsigned char {
  Done,         // every byte was taken
  Failed,       // the command closed its input or went away
  Stalled,      // it took nothing for stallSeconds
  Interrupted,  // the program was asked to stop (see InterruptSignal)
};
Feed FeedCommand(Command* command, const void* bytes, size_t size, int stallSeconds);
// Closes the command's input and waits for it to end; its status as
// RunShellCommand gives it. An interrupt on the way stops the command.
int FinishCommand(Command* command);
// Ends the command at once (its whole process group) and waits for it.
void StopCommand(Command* command);
// The last line with any text that the command wrote to its standard error.
std::string CommandLastLine(const Command* command);
// Frees what StartCommand made; the command must have been finished or
// stopped.
void FreeCommand(Command* command);

// Creates a file that did not exist (an exclusive create: never one that
// another run made a moment before) for writing in binary mode; null with
// errno set when it cannot.
std::FILE* CreateNewFile(const std::string& path);

// From now on SIGINT and SIGTERM (Ctrl+C, Ctrl+Break, a console closed)
// end nothing at once: they are noted, and the long runs look at
// InterruptSignal between their steps, clean up and end. A signal the
// program was started with ignored (a background job's SIGINT) stays
// ignored.
void CatchInterrupts();
// The signal that asked the program to stop (SIGINT 2, SIGTERM 15), or 0.
int InterruptSignal();
// Its name: "SIGINT", "SIGTERM".
const char* SignalName(int signal);

// How a command ended, from its status: "exit status 1", "killed by
// signal 9", ...
std::string DescribeExitStatus(int status);

// A write to a pipe whose reader has gone ends in an error, never in a
// signal that ends the program.
void IgnoreBrokenPipes();

// Whether stderr goes to a terminal.
bool StderrIsTerminal();

// Seconds of processor time the calling thread has used since it started.
// Windows counts it in scheduler quanta (about 16 ms), so single frames read
// as 0 or one quantum there; sums over many frames are still right.
double ThreadCpuSeconds();

// The folder holding the running program's file, or empty when the system
// does not say (a browser).
std::string ProgramFolder();

}  // namespace platform
