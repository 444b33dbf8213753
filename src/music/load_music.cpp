// Reading the show's module and starting and stopping its playback.
#include <cstdio>

#include "music/module.h"
#include "music/music.h"

namespace music {

// Returns false only when the file cannot be opened; a short, empty or over-long file still
// returns true. The bytes are cleared first, so they are empty on any failure.
bool ReadMusicFile(const std::string& path, std::vector<uint8_t>* bytes, shell::FileFault* fault) {
  bytes->clear();
  shell::FileFault why = shell::FileFault::None;
  std::FILE* file = shell::OpenRegularFile(path.c_str(), &why);
  // The fault is written before the open is checked, so the caller gets the open's reason whether
  // or not it failed.
  if (fault) *fault = why;
  if (!file) return false;
  // Read in pieces up to the cap rather than trusting a size query: the
  // whole file counts, whatever its length, and nothing past the cap.
  uint8_t piece[65536];
  for (;;) {
    // The size never passes kMaxModuleBytes, so this cannot underflow. Once the cap is reached,
    // want is 0 and the rest of a longer file is left unread.
    const size_t room = kMaxModuleBytes - bytes->size();
    const size_t want = room < sizeof piece ? room : sizeof piece;
    if (want == 0) break;
    const size_t got = std::fread(piece, 1, want, file);
    bytes->insert(bytes->end(), piece, piece + got);
    // A short read ends the loop, whether at end of file or on a read error, and the bytes read so
    // far are kept.
    if (got < want) break;
  }
  std::fclose(file);
  return true;
}

namespace {
MusicRoute Route = MusicRoute::Device;
// The result of the latest LoadMusic, which LastMusicLoad hands back.
MusicLoadResult Last{MusicLoad::Off, shell::FileFault::None, {ModuleFault::None, 0, 0}, {}};
}  // namespace

void SetMusicRoute(MusicRoute route) { Route = route; }

MusicLoadResult LoadMusic(const std::string& folder) {
  // Resets every field so nothing from an earlier load survives. With the route off, the result is
  // just Off.
  Last = {MusicLoad::Off, shell::FileFault::None, {ModuleFault::None, 0, 0}, {}};
  if (Route == MusicRoute::Off) return Last;
  // An empty folder means the working directory, so the path gets no leading slash.
  const std::string path = folder.empty() ? std::string(kMusicFileName) : folder + "/" + kMusicFileName;
  std::vector<uint8_t> bytes;
  // A missing or unreadable file gives no bytes, which the loader rejects;
  // the show then runs without music, as it does when the device fails.
  const bool read = ReadMusicFile(path, &bytes, &Last.file);
  const bool started = Route == MusicRoute::Offline
                           ? MusicInitOffline(bytes.data(), static_cast<uint32_t>(bytes.size()), 1, kDefaultRate)
                           : MusicInit(bytes.data(), static_cast<uint32_t>(bytes.size()), 1, kDefaultRate);
  if (started) {
    Last.load = MusicLoad::Playing;
    Last.shortfall = LastModuleShortfall();
  } else if (!read) {
    Last.load = MusicLoad::Unreadable;
  } else if (bytes.empty()) {
    Last.load = MusicLoad::Empty;
  } else {
    switch (LastStartFault()) {
      case StartFault::Device: Last.load = MusicLoad::NoDevice; break;
      case StartFault::Module:
        Last.module = LastModuleFault();
        // A module that fails only for lack of memory is reported as NoMemory, not Rejected.
        Last.load = Last.module.fault == ModuleFault::OutOfMemory ? MusicLoad::NoMemory : MusicLoad::Rejected;
        break;
      // Any other start fault is also counted as lack of memory.
      default: Last.load = MusicLoad::NoMemory; break;
    }
  }
  return Last;
}

MusicLoadResult LastMusicLoad() { return Last; }

// Returns true only when out holds a message worth showing. A null or empty folder is shown as
// ".".
bool DescribeMusicLoad(const MusicLoadResult& r, const char* folderShown, char* out, uint32_t outSize) {
  const char* folder = folderShown && *folderShown ? folderShown : ".";
  constexpr const char* kSilent = "the show goes on without music";
  char why[256];
  switch (r.load) {
    case MusicLoad::Playing:
      if (!EndsEarly(r.shortfall)) return false;
      DescribeModuleShortfall(r.shortfall, why, sizeof why);
      std::snprintf(out, outSize, "%s in folder %s %s; the show plays what it holds", kMusicFileName, folder, why);
      return true;
    case MusicLoad::Off: return false;
    case MusicLoad::Unreadable:
      std::snprintf(out, outSize, "cannot read %s in folder %s: %s; %s", kMusicFileName, folder,
                    shell::FileFaultText(r.file), kSilent);
      return true;
    case MusicLoad::Empty:
      std::snprintf(out, outSize, "%s in folder %s is empty; %s", kMusicFileName, folder, kSilent);
      return true;
    case MusicLoad::Rejected:
      DescribeModuleFault(r.module, why, sizeof why);
      std::snprintf(out, outSize, "%s in folder %s: %s; %s", kMusicFileName, folder, why, kSilent);
      return true;
    case MusicLoad::NoDevice:
      std::snprintf(out, outSize, "no sound device; the show goes on silent");
      return true;
    case MusicLoad::NoMemory:
      std::snprintf(out, outSize, "not enough memory to play %s; %s", kMusicFileName, kSilent);
      return true;
  }
  return false;
}

void StopMusic() { MusicStop(); }

}  // namespace music
