// Writers for what a virtual run produces: a WAV of the music, a video
// through the ffmpeg command, and a progress line on stderr.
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

// 16-bit stereo PCM WAV, written as it comes; the sizes are filled in at
// Close, and the file appears under its name only then.
class WavWriter {
 public:
  bool Open(const std::string& path, uint32_t rate);
  bool Write(const int16_t* samples, uint32_t frames);
  bool Close();    // false when anything failed along the way (nothing is left then)
  void Discard();  // gives up: nothing is left under the name
  uint64_t Frames() const { return frames_; }

 private:
  OutputFile out_;
  uint32_t rate_ = 0;
  uint64_t frames_ = 0;
  bool ok_ = true;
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

// How a command ended, from the status pclose or system returned:
// "exit status 1", "killed by signal 9", ...
std::string DescribeExitStatus(int status);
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

// A write to a pipe whose reader has gone ends in an error, not in SIGPIPE.
void IgnoreBrokenPipes();
// Whether the ffmpeg command can be run at all.
bool HaveFfmpeg();

// One line on stderr redrawn in place: what runs, percentage, scene, frames
// per second of rendering and the time left. Only drawn when stderr is a
// terminal: in a log the redrawn line would be noise.
class Progress {
 public:
  void Start(double totalMs, const char* label = "");
  // scene 0 and frames 0 leave those parts out.
  void Update(double doneMs, int scene, uint64_t frames);
  void Finish();

 private:
  double totalMs_ = 0;
  double started_ = 0;
  double lastDrawn_ = -1;
  const char* label_ = "";
  bool enabled_ = false;
  bool drawn_ = false;
};

// Whether stderr goes to a terminal.
bool StderrIsTerminal();

}  // namespace app
