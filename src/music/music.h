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

// Reads the module from `folder` (empty = the current folder) and starts
// playback through the chosen audio backend. A missing file, a rejected
// module or a failed device leave the show silent.
void LoadMusic(const std::string& folder);
void StopMusic();

// Reads a whole file, at most kMaxModuleBytes; empty when it cannot be read.
bool ReadMusicFile(const std::string& path, std::vector<uint8_t>* bytes);

}  // namespace music
