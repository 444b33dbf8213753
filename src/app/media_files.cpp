/*
 * Writes output files so that each appears whole or not at all, and runs ffmpeg. OutputFile either
 * writes the name directly (when it exists and is not a regular file) or writes an exclusive
 * temporary beside it, made by CreateBeside. Commit renames that temporary over the name only
 * after the stream's error flag and fclose both succeed; Discard removes whatever is left.
 * WritableProblem and FolderProblem test the same path before a run by making and removing such a
 * temporary. VideoPipe pushes raw frames into a started command and turns its feed result, exit
 * status and last stderr line into one message; RunLoggedCommand does the same for a command that
 * takes no input.
 */
#include "app/media_files.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/process.h"

namespace app {

using platform::ShellQuote;

std::string SystemReason(int error) {
  std::string text = std::strerror(error);
  // "No space left on device" reads as the end of a sentence here.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || !(text[1] >= 'A' && text[1] <= 'Z')))
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

namespace {

std::string ReasonOf(const std::error_code& ec) { return SystemReason(ec.value()); }

// The folder part of path, with its separator ("" for a bare name).
std::string FolderPart(const std::string& path) {
#ifdef _WIN32
  // On Windows a backslash or a drive colon also ends the folder, so "C:out.wav" has the folder
  // "C:".
  const size_t slash = path.find_last_of("/\\:");
#else
  const size_t slash = path.rfind('/');
#endif
  // The separator stays with the folder, so folder plus name rebuilds the path: "dir/out.wav"
  // splits into "dir/" and "out.wav".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string NameBeside(const std::string& path, const std::string& tag, const std::string& suffix) {
  const std::string folder = FolderPart(path);
  std::string name = path.substr(folder.size());
  // Only the name is cut, never the folder. With 40 bytes kept, a dot, an 8-letter tag and
  // ".part", the added name is at most 54 bytes.
  if (name.size() > 40) {
    size_t cut = 40;
    // Not inside a UTF-8 character: back to the byte that begins one.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    // If a three-byte character takes bytes 39 to 41, cut stops at 39 and the name keeps 39 bytes.
    name.resize(cut);
  }
  return folder + name + "." + tag + suffix;
}

std::FILE* CreateBeside(const std::string& path, const std::string& suffix, std::string* name, std::string* error) {
  // One generator serves every call. It is seeded once, on first use, from random_device and the
  // steady clock, so runs started at the same moment still draw different tags.
  static std::mt19937_64 random = [] {
    std::random_device device;
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return std::mt19937_64((static_cast<uint64_t>(device()) << 32) ^ device() ^ now);
  }();
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Only a name that already exists (EEXIST) is tried again with a new tag, up to 100 times. Any
  // other failure, such as a missing folder, ends the loop at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string tag(8, 'a');
    for (char& c : tag) c = kLetters[random() % 36];
    *name = NameBeside(path, tag, suffix);
    // errno is cleared so that a failure which sets no errno can be told apart; the reason then
    // falls back to EEXIST.
    errno = 0;
    std::FILE* f = platform::CreateNewFile(*name);
    if (f) return f;
    if (errno != EEXIST) break;
  }
  *error = SystemReason(errno != 0 ? errno : EEXIST);
  // name is emptied on failure, so a caller never holds the name of a file that was not made.
  name->clear();
  return nullptr;
}

bool WrittenInPlace(const std::filesystem::file_status& status) {
  // A name that does not exist is not written in place; it goes through a temporary like a regular
  // file.
  return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

bool OutputFile::Open(const std::string& path) {
  // Any earlier file is discarded first, so one OutputFile can be opened again for another path.
  Discard();
  error_.clear();
  // The name itself, not what a link points at: a link is written through,
  // as it was before, rather than replaced by a file. A name that cannot
  // be looked up at all (too long, a folder that cannot be entered) is
  // told now.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  // symlink_status sets ec for a missing name too; only other errors fail here, because a new file
  // is the usual case.
  if (ec && status.type() != std::filesystem::file_type::not_found) {
    error_ = ReasonOf(ec);
    return false;
  }
  const bool direct = WrittenInPlace(status);
  path_ = path;
  if (direct) {
    errno = 0;
    writing_ = path;
    // Writing directly sets writing_ equal to path_. Commit then renames nothing, and Discard
    // leaves the device or link target in place.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) error_ = SystemReason(errno != 0 ? errno : EIO);
  } else {
    file_ = CreateBeside(path, ".part", &writing_, &error_);
  }
  // An empty writing_ after a failure means a later Discard removes nothing.
  if (!file_) writing_.clear();
  return file_ != nullptr;
}

bool OutputFile::OpenTemporary(const std::string& path, const std::string& suffix) {
  Discard();
  error_.clear();
  file_ = CreateBeside(path, suffix, &writing_, &error_);
  // path_ is the temporary name itself, so Commit renames nothing. temporary_ makes Discard remove
  // the file even though writing_ equals path_.
  path_ = writing_;
  temporary_ = file_ != nullptr;
  return file_ != nullptr;
}

bool OutputFile::Commit() {
  if (!file_) return false;
  errno = 0;
  // ferror is read before fclose because the stream is gone afterwards; an earlier fwrite that
  // failed shows here even if the caller never checked it.
  const bool written = std::ferror(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  // Note keeps only the first reason, so a reason the caller noted for a failed write wins over
  // the closing error, and that wins over the plain EIO below.
  if (!closed) Note(SystemReason(errno != 0 ? errno : EIO));
  if (!written || !closed) {
    Note(SystemReason(EIO));
    Discard();
    return false;
  }
  if (writing_ != path_) {
    std::error_code ec;
    std::filesystem::rename(writing_, path_, ec);
    if (ec) {
      Note(ReasonOf(ec));
      // On a failed rename Discard removes the temporary, and any file already under path_ stays
      // as it was.
      Discard();
      return false;
    }
  }
  // Clearing writing_ keeps the destructor's Discard from removing the committed file.
  writing_.clear();
  return true;
}

void OutputFile::Discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  // A name written directly (writing_ equal to path_, not temporary) is kept, because it is a
  // device or a link target rather than a file of this run.
  if (!writing_.empty() && (writing_ != path_ || temporary_)) {
    std::error_code ec;
    std::filesystem::remove(writing_, ec);
  }
  writing_.clear();
  temporary_ = false;
}

std::string WritableProblem(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  if (ec && status.type() != std::filesystem::file_type::not_found) return ReasonOf(ec);
  // A folder under the name is told as EISDIR at once, without making a temporary beside it.
  if (std::filesystem::is_directory(status)) return SystemReason(EISDIR);
  // These names are written in place at Open, so nothing is made beside them here.
  if (WrittenInPlace(status)) return "";
  std::string name, error;
  std::FILE* f = CreateBeside(path, ".part", &name, &error);
  if (!f) return error;
  std::fclose(f);
  // Only making the probe decides the answer; it is removed straight away.
  std::filesystem::remove(name, ec);
  return "";
}

std::string FolderProblem(const std::string& folder) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  // A missing folder is acceptable. It is checked before ec, because status sets ec for it as
  // well.
  if (status.type() == std::filesystem::file_type::not_found) return "";
  if (ec) return ReasonOf(ec);
  if (!std::filesystem::is_directory(status)) return SystemReason(ENOTDIR);
  // The probe becomes a temporary such as "frame.png.k3x9q2ab.part" inside the folder.
  return WritableProblem((std::filesystem::path(folder) / "frame.png").string());
}

// "-out.mp4" becomes "./-out.mp4"; a name that does not begin with '-', and an empty one, is
// returned unchanged.
std::string FfmpegFileArgument(const std::string& path) { return !path.empty() && path[0] == '-' ? "./" + path : path; }

std::string VideoEncodeCommand(const std::string& videoOut, uint32_t fps, uint32_t scale) {
  // The size 320x200 and bgr24 must match the 320*200*3 bytes that each Write sends. A scale of 3
  // gives 960x600 output.
  return "ffmpeg -hide_banner -loglevel error -nostdin -y -f rawvideo -pix_fmt bgr24 -s 320x200 -r " +
         std::to_string(fps) + " -i - -vf scale=" + std::to_string(320 * scale) + ":" + std::to_string(200 * scale) +
         ":flags=neighbor -c:v libx264 -preset fast -crf 16 -pix_fmt yuv420p " + ShellQuote(FfmpegFileArgument(videoOut));
}

std::string MuxCommand(const std::string& video, const std::string& wav, const std::string& out) {
  // The -map options take the first video stream of the first input and the first audio stream of
  // the second; the video is copied, not encoded again.
  return "ffmpeg -hide_banner -loglevel error -nostdin -y -i " + ShellQuote(FfmpegFileArgument(video)) + " -i " +
         ShellQuote(FfmpegFileArgument(wav)) + " -map 0:v:0 -map 1:a:0 -c:v copy -c:a aac -b:a 192k -movflags +faststart " +
         ShellQuote(FfmpegFileArgument(out));
}

bool VideoPipe::Open(const std::string& command) {
  Stop();
  platform::IgnoreBrokenPipes();
  status_ = 0;
  last_.clear();
  // feed_ starts at Done so that the first Write may go ahead.
  feed_ = platform::Feed::Done;
  command_ = platform::StartCommand(command, true);
  return command_ != nullptr;
}

bool VideoPipe::Write(const uint8_t* picture) {
  // Once a write stalls, is interrupted or fails, every later Write fails at once without touching
  // the encoder.
  if (!command_ || feed_ != platform::Feed::Done) return false;
  // 320*200*3 = 192000 bytes, one BGR picture.
  feed_ = platform::FeedCommand(command_, picture, 320 * 200 * 3, kEncoderStallSeconds);
  return feed_ == platform::Feed::Done;
}

bool VideoPipe::Close() {
  if (!command_) return false;
  // A stuck encoder is not waited for; a closed pipe also fails here, and
  // the encoder's status tells why.
  if (feed_ == platform::Feed::Stalled || feed_ == platform::Feed::Interrupted) {
    Stop();
    return false;
  }
  // The status and the last line are read before FreeCommand releases the command.
  status_ = platform::FinishCommand(command_);
  last_ = platform::CommandLastLine(command_);
  platform::FreeCommand(command_);
  command_ = nullptr;
  // An interrupt signal makes Close fail even when ffmpeg exited with 0.
  return feed_ == platform::Feed::Done && status_ == 0 && platform::InterruptSignal() == 0;
}

void VideoPipe::Stop() {
  if (!command_) return;
  platform::StopCommand(command_);
  last_ = platform::CommandLastLine(command_);
  // -2 marks an encoder that was stopped. Failure reports it, like status 0, as "stopped taking
  // frames".
  status_ = -2;
  platform::FreeCommand(command_);
  command_ = nullptr;
}

std::string VideoPipe::Failure() const {
  std::string what;
  if (feed_ == platform::Feed::Stalled)
    what = "ffmpeg took no frame for " + std::to_string(kEncoderStallSeconds) + " s and was stopped";
  else if (status_ == 0 || status_ == -2)
    what = "ffmpeg stopped taking frames";
  else
    what = "ffmpeg " + platform::DescribeExitStatus(status_);
  // last_ comes from Close or Stop; when it is empty, only the first part is returned.
  return last_.empty() ? what : what + ": " + last_;
}

bool RunCommand(const std::string& command) { return platform::RunShellCommand(command) == 0; }

bool RunLoggedCommand(const std::string& command, std::string* failure) {
  platform::Command* c = platform::StartCommand(command, false);
  if (!c) {
    *failure = platform::DescribeExitStatus(-1);
    return false;
  }
  const int status = platform::FinishCommand(c);
  const std::string last = platform::CommandLastLine(c);
  platform::FreeCommand(c);
  // A command that succeeded while the program was being interrupted still fails, and the message
  // names the signal rather than the exit status.
  if (status == 0 && platform::InterruptSignal() == 0) return true;
  *failure = platform::InterruptSignal() != 0 ? std::string("stopped by ") + platform::SignalName(platform::InterruptSignal())
                                              : platform::DescribeExitStatus(status);
  if (!last.empty()) *failure += ": " + last;
  return false;
}

// All output goes to the null device, so only the exit status counts. Any nonzero status,
// including the shell's "not found", means no ffmpeg.
bool HaveFfmpeg() { return RunCommand(std::string("ffmpeg -hide_banner -version > ") + platform::NullDevice() + " 2>&1"); }

}  // namespace app
