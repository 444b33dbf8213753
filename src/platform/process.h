// What the capture and the long runs ask of the operating system besides a
// window and sound: commands run through the system's shell, a pipe into
// one, the terminal, and the processor time of a thread.
#pragma once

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

// Starts a command line through the shell with a pipe into its standard
// input, written as bytes; null when it cannot be started.
std::FILE* OpenPipeTo(const std::string& command);
// Closes the pipe and waits for the command; its status as RunShellCommand
// gives it.
int ClosePipe(std::FILE* pipe);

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
