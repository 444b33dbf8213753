// Reading the show's module and starting and stopping its playback.
#include <cstdio>

#include "music/module.h"
#include "music/music.h"

namespace music {

bool ReadMusicFile(const std::string& path, std::vector<uint8_t>* bytes) {
  bytes->clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // Read in pieces up to the cap rather than trusting a size query: the
  // whole file counts, whatever its length, and nothing past the cap.
  uint8_t piece[65536];
  for (;;) {
    const size_t room = kMaxModuleBytes - bytes->size();
    const size_t want = room < sizeof piece ? room : sizeof piece;
    if (want == 0) break;
    const size_t got = std::fread(piece, 1, want, file);
    bytes->insert(bytes->end(), piece, piece + got);
    if (got < want) break;
  }
  std::fclose(file);
  return true;
}

namespace {
MusicRoute Route = MusicRoute::Device;
}  // namespace

void SetMusicRoute(MusicRoute route) { Route = route; }

void LoadMusic(const std::string& folder) {
  if (Route == MusicRoute::Off) return;
  const std::string path = folder.empty() ? std::string(kMusicFileName) : folder + "/" + kMusicFileName;
  std::vector<uint8_t> bytes;
  ReadMusicFile(path, &bytes);
  // A missing or unreadable file gives no bytes, which the loader rejects;
  // the show then runs without music, as it does when the device fails.
  if (Route == MusicRoute::Offline)
    MusicInitOffline(bytes.data(), static_cast<uint32_t>(bytes.size()), 1, kDefaultRate);
  else
    MusicInit(bytes.data(), static_cast<uint32_t>(bytes.size()), 1, kDefaultRate);
}

void StopMusic() { MusicStop(); }

}  // namespace music
