#include "app/media_files.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <vector>

#include "shell/bytes.h"

#ifdef _WIN32
#include <io.h>
#define popen _popen
#define pclose _pclose
#else
#include <unistd.h>
#endif

namespace app {
namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Single quotes for the POSIX shell; a quote inside becomes '\''.
std::string Quote(const std::string& s) {
#ifdef _WIN32
  return "\"" + s + "\"";
#else
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
#endif
}

}  // namespace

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

bool WavWriter::Open(const std::string& path, uint32_t rate) {
  rate_ = rate;
  frames_ = 0;
  ok_ = out_.Open(path);
  uint8_t header[44] = {};
  return ok_ && (ok_ = std::fwrite(header, 1, 44, out_.File()) == 44);
}

bool WavWriter::Write(const int16_t* samples, uint32_t frames) {
  if (!out_.File() || !ok_) return false;
  // WAV samples are little-endian 16-bit, as they stand in memory here
  // (shell/bytes.h holds the build to a little-endian processor).
  ok_ = std::fwrite(samples, 4, frames, out_.File()) == frames;
  frames_ += frames;
  return ok_;
}

void WavWriter::Discard() { out_.Discard(); }

bool WavWriter::Close() {
  std::FILE* file = out_.File();
  if (!file) return false;
  // A RIFF size field holds 32 bits: a WAV ends at about 6.7 hours.
  const uint32_t dataBytes = frames_ * 4 > 0xFFFFFFD0u ? 0xFFFFFFD0u : static_cast<uint32_t>(frames_ * 4);
  uint8_t h[44] = {};
  std::copy_n("RIFF", 4, h);
  shell::StoreU32(h + 4, 36 + dataBytes);
  std::copy_n("WAVEfmt ", 8, h + 8);
  shell::StoreU32(h + 16, 16);
  shell::StoreU16(h + 20, 1);  // PCM
  shell::StoreU16(h + 22, 2);
  shell::StoreU32(h + 24, rate_);
  shell::StoreU32(h + 28, rate_ * 4);
  shell::StoreU16(h + 32, 4);
  shell::StoreU16(h + 34, 16);
  std::copy_n("data", 4, h + 36);
  shell::StoreU32(h + 40, dataBytes);
  if (ok_) ok_ = std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(h, 1, 44, file) == 44;
  if (ok_) {
    ok_ = out_.Commit();
  } else {
    out_.Discard();
  }
  return ok_;
}

std::string FfmpegFileArgument(const std::string& path) { return !path.empty() && path[0] == '-' ? "./" + path : path; }

std::string VideoEncodeCommand(const std::string& videoOut, uint32_t fps, uint32_t scale) {
  return "ffmpeg -hide_banner -loglevel error -nostdin -y -f rawvideo -pix_fmt bgr24 -s 320x200 -r " +
         std::to_string(fps) + " -i - -vf scale=" + std::to_string(320 * scale) + ":" + std::to_string(200 * scale) +
         ":flags=neighbor -c:v libx264 -preset fast -crf 16 -pix_fmt yuv420p " + Quote(FfmpegFileArgument(videoOut));
}

std::string MuxCommand(const std::string& video, const std::string& wav, const std::string& out) {
  return "ffmpeg -hide_banner -loglevel error -nostdin -y -i " + Quote(FfmpegFileArgument(video)) + " -i " +
         Quote(FfmpegFileArgument(wav)) + " -map 0:v:0 -map 1:a:0 -c:v copy -c:a aac -b:a 192k -movflags +faststart " +
         Quote(FfmpegFileArgument(out));
}

std::string DescribeExitStatus(int status) {
  if (status == -1) return "could not be run";
#ifdef _WIN32
  return "exit status " + std::to_string(status);
#else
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
#endif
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

void IgnoreBrokenPipes() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool VideoPipe::Open(const std::string& command, const std::string& logPath) {
  IgnoreBrokenPipes();
  log_ = logPath;
  status_ = 0;
  const std::string logged = command + " 2> " + Quote(logPath);
#ifdef _WIN32
  pipe_ = popen(logged.c_str(), "wb");
#else
  pipe_ = popen(logged.c_str(), "w");
#endif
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
  status_ = pclose(pipe_);
  pipe_ = nullptr;
  return ok_ && status_ == 0;
}

std::string VideoPipe::Failure() const {
  const std::string last = LastLineOf(log_);
  std::string what = status_ == 0 ? "ffmpeg stopped taking frames" : "ffmpeg " + DescribeExitStatus(status_);
  return last.empty() ? what : what + ": " + last;
}

bool RunCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

bool RunLoggedCommand(const std::string& command, const std::string& logPath, std::string* failure) {
  const int status = std::system((command + " 2> " + Quote(logPath)).c_str());
  if (status == 0) return true;
  const std::string last = LastLineOf(logPath);
  *failure = DescribeExitStatus(status) + (last.empty() ? "" : ": " + last);
  return false;
}

bool HaveFfmpeg() {
#ifdef _WIN32
  return RunCommand("ffmpeg -hide_banner -version > NUL 2>&1");
#else
  return RunCommand("ffmpeg -hide_banner -version > /dev/null 2>&1");
#endif
}

bool StderrIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

void Progress::Start(double totalMs, const char* label) {
  totalMs_ = totalMs > 1 ? totalMs : 1;
  started_ = Now();
  lastDrawn_ = -1;
  label_ = label;
  enabled_ = StderrIsTerminal();
  drawn_ = false;
}

void Progress::Update(double doneMs, int scene, uint64_t frames) {
  if (!enabled_) return;
  const double now = Now();
  if (lastDrawn_ >= 0 && now - lastDrawn_ < 0.25) return;
  lastDrawn_ = now;
  double part = doneMs / totalMs_;
  if (part > 1) part = 1;
  const double spent = now - started_;
  const double fps = spent > 0 ? frames / spent : 0;
  const double left = part > 0.001 ? spent * (1 - part) / part : 0;
  constexpr int kWidth = 30;
  char bar[kWidth + 1];
  const int filled = static_cast<int>(part * kWidth);
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = 0;
  char sceneText[24] = "", fpsText[32] = "";
  if (scene > 0) std::snprintf(sceneText, sizeof sceneText, "  scene %2d", scene);
  if (frames > 0) std::snprintf(fpsText, sizeof fpsText, "  %6.1f fps", fps);
  std::fprintf(stderr, "\r%s[%s] %5.1f%%%s%s  %4.0f s left ", label_, bar, part * 100, sceneText, fpsText, left);
  std::fflush(stderr);
  drawn_ = true;
}

void Progress::Finish() {
  lastDrawn_ = -1;
  if (drawn_) std::fputc('\n', stderr);
  drawn_ = false;
}

}  // namespace app
