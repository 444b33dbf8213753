// Files a run writes: any file that must appear whole or not at all, and a
// video through the ffmpeg command.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/process.h"

namespace app {

// The system's reason behind an errno value, as a message says it:
// "permission denied", "no space left on device", "file name too long".
std::string SystemReason(int error);

// A name for a temporary file beside path (in its folder) that fits
// whatever the length of path's own name: the start of that name (at most
// 40 bytes, cut between characters), a dot, the tag and the suffix, e.g.
// "out.wav.k3x9q2ab.part".
std::string NameBeside(const std::string& path, const std::string& tag, const std::string& suffix);
// Creates a new file under such a name with a random tag, exclusively: a
// file that another run made, even a moment before, is never opened. Null
// with the reason in *error when it cannot.
std::FILE* CreateBeside(const std::string& path, const std::string& suffix, std::string* name, std::string* error);

// Whether a name is written in place rather than under a temporary name
// beside it: one that exists and is not a regular file (a device such as
// /dev/stdout, a FIFO, a symbolic link), as symlink_status sees it.
bool WrittenInPlace(const std::filesystem::file_status& status);

// A file that appears under its name only when it is whole: it is written
// under a temporary name of its own beside it (so that two runs writing
// the same name never touch each other's files) and renamed over the name
// at Commit, so a full disk or a failed run leaves no truncated file (and
// any file of that name as it was). A name that exists and is not a
// regular file (a device such as /dev/stdout, a FIFO, a symbolic link) is
// written directly.
class OutputFile {
 public:
  ~OutputFile() { Discard(); }
  bool Open(const std::string& path);
  // A file under a temporary name beside path whatever path names (even a
  // device): for files a run makes for itself and removes.
  bool OpenTemporary(const std::string& path, const std::string& suffix);
  std::FILE* File() const { return file_; }
  bool Commit();   // closes and renames; false (and nothing left) when anything failed
  void Discard();  // closes and removes what was written
  // The name being written (the temporary one, or the name itself).
  const std::string& Writing() const { return writing_; }
  // Why Open or Commit failed, or the reason a caller noted for a failed
  // write (Note).
  const std::string& Error() const { return error_; }
  void Note(const std::string& reason) {
    if (error_.empty()) error_ = reason;
  }

 private:
  std::FILE* file_ = nullptr;
  std::string path_, writing_, error_;
  bool temporary_ = false;
};

// Why a file could not be written under path, found out before a run
// begins by making (and removing) a temporary file beside it: "" when it
// can be. A name that exists and is not a regular file is not tried.
std::string WritableProblem(const std::string& path);
// The same for a folder to write into: "" when it does not exist yet (it
// will be made) or a file can be made in it.
std::string FolderProblem(const std::string& folder);

// The ffmpeg command line that encodes raw 320x200 BGR frames from its
// standard input, upscaled by nearest neighbour, into a video-only file.
std::string VideoEncodeCommand(const std::string& videoOut, uint32_t fps, uint32_t scale);
// The command that joins the video with the WAV into the final file (H.264
// copied, AAC audio).
std::string MuxCommand(const std::string& video, const std::string& wav, const std::string& out);

// A file name as an ffmpeg argument: one that begins with '-' would be read
// as an option, so it is given as "./-name".
std::string FfmpegFileArgument(const std::string& path);

// An encoder that has taken no frame for this long is taken to be stuck.
constexpr int kEncoderStallSeconds = 30;

// Frames piped into the encoder. What it says on its standard error is
// kept in memory (its last line tells a failure, even on a full disk). A
// pipe the encoder has closed is a failed write here, never a signal that
// ends the program; an encoder that takes nothing for kEncoderStallSeconds
// is stopped.
class VideoPipe {
 public:
  ~VideoPipe() { Stop(); }
  bool Open(const std::string& command);
  bool Write(const uint8_t* picture);  // one 320x200 BGR picture
  bool Close();                        // waits for the encoder; false on any failure
  void Stop();                         // ends the encoder at once
  bool Stalled() const { return feed_ == platform::Feed::Stalled; }
  bool Interrupted() const { return feed_ == platform::Feed::Interrupted; }
  // After a failed Close: "ffmpeg exit status 1: <its last line>".
  std::string Failure() const;

 private:
  platform::Command* command_ = nullptr;
  std::string last_;
  int status_ = 0;
  platform::Feed feed_ = platform::Feed::Done;
};

// Runs a command and tells whether it succeeded.
bool RunCommand(const std::string& command);
// Runs a command, keeping what it says on its standard error; on failure
// *failure says how it ended and its last line.
bool RunLoggedCommand(const std::string& command, std::string* failure);

// Whether the ffmpeg command can be run at all.
bool HaveFfmpeg();
}  // namespace app
