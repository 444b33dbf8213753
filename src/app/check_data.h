// hollowmoor --check-data [DIR]: reads the data files without opening a
// window and says whether the show can run from them.
#pragma once

#include <cstdio>
#include <string>

namespace app {

// The folder as the viewer should read it in a message: absolute when it
// can be made so ("" is the current folder).
std::string FolderShown(const std::string& dataDir);

// Reads hollowmr.dat and hollowmr.s3m from folder ("" = current), prints one
// line per problem and a summary to out. Returns 0 only when the pack is whole
// and the music file can be read. reason, when given, says how the folder was
// chosen ("the program's folder", ...). verbose adds a line for every mesh.
int CheckData(const std::string& folder, std::FILE* out, const char* reason = nullptr, bool verbose = false);

}  // namespace app
