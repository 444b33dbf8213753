// What the loader took, held against the file it came from: the corpus test
// and the module fuzzer ask the same question of every module that loads.
#pragma once

#include <cstdint>
#include <string>

namespace music_support {

// The first way the loaded module reaches past a file of fileBytes bytes
// (an order list, a pattern or a sample longer than the file, pattern data
// without a length or the other way round, a loop outside its sample), or
// "" when it stays within it.
std::string ModuleOutsideFile(uint64_t fileBytes);

}  // namespace music_support
