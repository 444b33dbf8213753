#include "app/media_files.h"

#include <filesystem>

#include "platform/process.h"

namespace app {

using platform::ShellQuote;

bool OutputFile::Open(const std::string& path) {
  Discard();
  // The name itself, not what a link points at: a link is written through,
  // as it was before, rather than replaced by a file.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  const bool direct = !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
  path_ = path;
  writing_ = direct ? path : TemporaryName(path);
  file_ = std::fopen(writing_.c_str(), "wb");
  return file_ != nullptr;
}

bool OutputFile::Commit() {
  if (!file_) return false;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) {
    Discard();
    return false;
  }
  if (writing_ != path_) {
    std::error_code ec;
    std::filesystem::rename(writing_, path_, ec);
    if (ec) {
      Discard();
      return false;
    }
  }
  writing_.clear();
  return true;
}

void OutputFile::Discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!writing_.empty() && writing_ != path_) {
    std::error_code ec;
    std::filesystem::remove(writing_, ec);
  }
  writing_.clear();
}

std::string FfmpegFileArgument(const std::string& path) { return !path.empty() && path[0] == '-' ? "./" + path : path; }

std::string VideoEncodeCommand(const std::string& videoOut, uint32_t fps, uint32_t scale) {
  return "ffmpeg -hide_banner -loglevel error -nostdin -y -f rawvideo -pix_fmt bgr24 -s 320x200 -r " +
         std::to_string(fps) + " -i - -vf scale=" + std::to_string(320 * scale) + ":" + std::to_string(200 * scale) +
         ":flags=neighbor -c:v libx264 -preset fast -crf 16 -pix_fmt yuv420p " + ShellQuote(FfmpegFileArgument(videoOut));
}

std::string MuxCommand(const std::string& video, const std::string& wav, const std::string& out) {
  return "ffmpeg -hide_banner -loglevel error -nostdin -y -i " + ShellQuote(FfmpegFileArgument(video)) + " -i " +
         ShellQuote(FfmpegFileArgument(wav)) + " -map 0:v:0 -map 1:a:0 -c:v copy -c:a aac -b:a 192k -movflags +faststart " +
         ShellQuote(FfmpegFileArgument(out));
}

std::string LastLineOf(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "";
  std::string line, last;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == '\n' || c == '\r') {
      if (line.find_first_not_of(" \t") != std::string::npos) last = line;
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  if (line.find_first_not_of(" \t") != std::string::npos) last = line;
  std::fclose(f);
  return last;
}

bool VideoPipe::Open(const std::string& command, const std::string& logPath) {
  platform::IgnoreBrokenPipes();
  log_ = logPath;
  status_ = 0;
  pipe_ = platform::OpenPipeTo(command + " 2> " + ShellQuote(logPath));
  ok_ = pipe_ != nullptr;
  return ok_;
}

bool VideoPipe::Write(const uint8_t* picture) {
  if (!pipe_ || !ok_) return false;
  ok_ = std::fwrite(picture, 1, 320 * 200 * 3, pipe_) == 320 * 200 * 3;
  return ok_;
}

bool VideoPipe::Close() {
  if (!pipe_) return false;
  // A closed pipe also fails the flush here; the encoder's status tells why.
  status_ = platform::ClosePipe(pipe_);
  pipe_ = nullptr;
  return ok_ && status_ == 0;
}

std::string VideoPipe::Failure() const {
  const std::string last = LastLineOf(log_);
  std::string what = status_ == 0 ? "ffmpeg stopped taking frames" : "ffmpeg " + platform::DescribeExitStatus(status_);
  return last.empty() ? what : what + ": " + last;
}

bool RunCommand(const std::string& command) { return platform::RunShellCommand(command) == 0; }

bool RunLoggedCommand(const std::string& command, const std::string& logPath, std::string* failure) {
  const int status = platform::RunShellCommand(command + " 2> " + ShellQuote(logPath));
  if (status == 0) return true;
  const std::string last = LastLineOf(logPath);
  *failure = platform::DescribeExitStatus(status) + (last.empty() ? "" : ": " + last);
  return false;
}

bool HaveFfmpeg() { return RunCommand(std::string("ffmpeg -hide_banner -version > ") + platform::NullDevice() + " 2>&1"); }

}  // namespace app
