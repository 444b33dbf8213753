// What the rest of the show sees of the music: start it from the data folder
// and stop it at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "music/module.h"
#include "music/output.h"
#include "shell/files.h"

namespace music {

// File name of the show's module inside the data folder.
constexpr const char* kMusicFileName = "hollowmr.s3m";

// Where LoadMusic sends the song. The show plays through the device; runs on
// a virtual clock pull the sound themselves (MusicRender) so that it keeps
// step with the pictures; a run without sound starts nothing at all.
enum class MusicRoute : uint8_t { Device, Offline, Off };
void SetMusicRoute(MusicRoute route);

// How the last LoadMusic went. Anything but Playing and Off leaves the
// show silent, and the person running it should be told (DescribeMusicLoad).
enum class MusicLoad : uint8_t {
  Playing,
  Off,         // the route was Off: nothing was read or started
  Unreadable,  // the file could not be opened (file says why)
  Empty,
  Rejected,    // the loader refused the bytes (module says why)
  NoDevice,    // the module is whole but no sound device opened
  NoMemory,
};
struct MusicLoadResult {
  MusicLoad load;
  shell::FileFault file;
  ModuleLoadFault module;
  ModuleShortfall shortfall;  // Playing: what a module cut short lacks
};

// Reads the module from `folder` (empty = the current folder) and starts
// playback along the chosen route. A missing file, a rejected module or a
// failed device leave the show silent. The result is also kept for
// LastMusicLoad.
MusicLoadResult LoadMusic(const std::string& folder);
MusicLoadResult LastMusicLoad();
void StopMusic();

// The line (no newline) telling why the show is silent, or that its module
// ends early and plays without what is missing, naming the file in
// folderShown; false when there is nothing to tell (a whole module
// Playing, or Off).
bool DescribeMusicLoad(const MusicLoadResult& result, const char* folderShown, char* out, uint32_t outSize);

// Reads a whole regular file, at most kMaxModuleBytes; false (and no bytes)
// when it cannot be opened, with the reason in *fault when asked for.
bool ReadMusicFile(const std::string& path, std::vector<uint8_t>* bytes, shell::FileFault* fault = nullptr);

}  // namespace music
