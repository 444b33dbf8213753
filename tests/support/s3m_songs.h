// Ready-made modules built with the S3M writer: a full 32-channel song for
// listening, benchmarking and rendering checks, and a set of small modules
// that between them use every effect command (the fuzzer's seed corpus).
#pragma once

#include <cstdint>
#include <vector>

#include "s3m_writer.h"

namespace s3m {

// 32 sounding channels over four patterns: bass, chords, arpeggios, a
// vibrato lead, pads with slides, drums with retriggers, portamento,
// tremolo and tremor, delayed and cut plucks. 8- and 16-bit samples.
Module DemoSong();

// Small modules (a few kilobytes each), one per group of commands and
// header variants.
std::vector<std::vector<uint8_t>> SeedModules();

}  // namespace s3m
