// What the rest of the show sees of the music: start it from the data folder
// and stop it at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "music/output.h"

namespace music {

// File name of the show's module inside the data folder.
constexpr const char* kMusicFileName = "hollowmr.s3m";

// Where LoadMusic sends the song. The show plays through the device; runs on
// a virtual clock pull the sound themselves (MusicRender) so that it keeps
// step with the pictures; a run without sound starts nothing at all.
enum class MusicRoute : uint8_t { Device, Offline, Off };
void SetMusicRoute(MusicRoute route);

// Reads the module from `folder` (empty = the current folder) and starts
// playback along the chosen route. A missing file, a rejected module or a
// failed device leave the show silent.
void LoadMusic(const std::string& folder);
void StopMusic();

// Reads a whole file, at most kMaxModuleBytes; empty when it cannot be read.
bool ReadMusicFile(const std::string& path, std::vector<uint8_t>* bytes);

}  // namespace music
