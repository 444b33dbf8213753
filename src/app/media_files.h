// Files a run writes: any file that must appear whole or not at all, and a
// video through the ffmpeg command.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace app {

// A file that appears under its name only when it is whole: it is written
// under a temporary name beside it and renamed over the name at Commit, so
// a full disk or a failed run leaves no truncated file (and any file of
// that name as it was). A name that exists and is not a regular file (a
// device such as /dev/stdout, a FIFO, a symbolic link) is written directly.
class OutputFile {
 public:
  ~OutputFile() { Discard(); }
  bool Open(const std::string& path);
  std::FILE* File() const { return file_; }
  bool Commit();   // closes and renames; false (and nothing left) when anything failed
  void Discard();  // closes and removes what was written
  static std::string TemporaryName(const std::string& path) { return path + ".part"; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_, writing_;
};

// The ffmpeg command line that encodes raw 320x200 BGR frames from its
// standard input, upscaled by nearest neighbour, into a video-only file.
std::string VideoEncodeCommand(const std::string& videoOut, uint32_t fps, uint32_t scale);
// The command that joins the video with the WAV into the final file (H.264
// copied, AAC audio).
std::string MuxCommand(const std::string& video, const std::string& wav, const std::string& out);

// A file name as an ffmpeg argument: one that begins with '-' would be read
// as an option, so it is given as "./-name".
std::string FfmpegFileArgument(const std::string& path);

// The last line with any text in a file ("" when there is none).
std::string LastLineOf(const std::string& path);

// Frames piped into the encoder. The encoder's stderr goes to logPath so
// that a failure can be told with its last line. A pipe the encoder has
// closed is a failed write here, never a signal that ends the program.
class VideoPipe {
 public:
  bool Open(const std::string& command, const std::string& logPath);
  bool Write(const uint8_t* picture);  // one 320x200 BGR picture
  bool Close();                        // waits for the encoder; false on any failure
  // After a failed Close: "ffmpeg exit status 1: <its last line>".
  std::string Failure() const;

 private:
  std::FILE* pipe_ = nullptr;
  std::string log_;
  int status_ = 0;
  bool ok_ = true;
};

// Runs a command and tells whether it succeeded.
bool RunCommand(const std::string& command);
// Runs a command with its stderr in logPath; on failure *failure says how it
// ended and what it last said.
bool RunLoggedCommand(const std::string& command, const std::string& logPath, std::string* failure);

// Whether the ffmpeg command can be run at all.
bool HaveFfmpeg();
}  // namespace app
