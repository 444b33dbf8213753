// Writers for what a virtual run produces: a WAV of the music, a video
// through the ffmpeg command, and a progress line on stderr.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace app {

// 16-bit stereo PCM WAV, written as it comes; the sizes are filled in at Close.
class WavWriter {
 public:
  bool Open(const std::string& path, uint32_t rate);
  bool Write(const int16_t* samples, uint32_t frames);
  bool Close();  // false when anything failed along the way
  uint64_t Frames() const { return frames_; }

 private:
  std::FILE* file_ = nullptr;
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

// Frames piped into the encoder.
class VideoPipe {
 public:
  bool Open(const std::string& command);
  bool Write(const uint8_t* picture);  // one 320x200 BGR picture
  bool Close();                        // waits for the encoder; false on any failure

 private:
  std::FILE* pipe_ = nullptr;
  bool ok_ = true;
};

// Runs a command and tells whether it succeeded.
bool RunCommand(const std::string& command);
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
