// Where things sit in a Scream Tracker 3 module (S3M): the file header, the
// instrument headers, the packed pattern rows and the special byte values.
// The loader reads by these and the tools' module writer writes by them.
#pragma once

#include <cstdint>

namespace music {

// ---- the file header; the order list starts where it ends ----
constexpr uint32_t kHeaderBytes = 0x60;
constexpr uint32_t kTitleAt = 0x00;
constexpr uint32_t kTitleBytes = 27;
constexpr uint32_t kEndOfTextAt = 0x1C;  // holds 0x1A
constexpr uint32_t kFileTypeAt = 0x1D;
constexpr uint8_t kModuleFileType = 16;
constexpr uint32_t kOrderCountAt = 0x20;
constexpr uint32_t kInstrumentCountAt = 0x22;
constexpr uint32_t kPatternCountAt = 0x24;
constexpr uint32_t kHeaderFlagsAt = 0x26;
constexpr uint32_t kTrackerVersionAt = 0x28;
constexpr uint32_t kSampleFormatAt = 0x2A;  // 1 signed, 2 unsigned
constexpr uint32_t kModuleTagAt = 0x2C;     // "SCRM"
constexpr uint32_t kGlobalVolumeAt = 0x30;
constexpr uint32_t kSpeedAt = 0x31;
constexpr uint32_t kTempoAt = 0x32;
constexpr uint32_t kMasterVolumeAt = 0x33;
constexpr uint32_t kDefaultPanningAt = 0x35;
constexpr uint32_t kChannelSettingsAt = 0x40;
constexpr uint8_t kPanningTableWritten = 252;  // at kDefaultPanningAt
constexpr uint8_t kSignedSamples = 1;

// Header flags.
constexpr uint8_t kFlagSt2Vibrato = 0x01;
constexpr uint8_t kFlagAmigaLimits = 0x10;
constexpr uint8_t kFlagFastSlides = 0x40;

// ---- an instrument header, at a paragraph boundary ----
constexpr uint32_t kInstrumentBytes = 0x50;
constexpr uint32_t kInstrumentTypeAt = 0x00;  // 1 sample, 0 empty
constexpr uint32_t kFileNameAt = 0x01;
constexpr uint32_t kFileNameBytes = 12;
constexpr uint32_t kSampleParagraphHighAt = 0x0D;  // bits 16..23 of the data's paragraph
constexpr uint32_t kSampleParagraphAt = 0x0E;      // bits 0..15
constexpr uint32_t kSampleLengthAt = 0x10;
constexpr uint32_t kLoopBeginAt = 0x14;
constexpr uint32_t kLoopEndAt = 0x18;
constexpr uint32_t kVolumeAt = 0x1C;
constexpr uint32_t kPackingAt = 0x1E;
constexpr uint32_t kSampleFlagsAt = 0x1F;
constexpr uint32_t kC2spdAt = 0x20;
constexpr uint32_t kInstrumentNameAt = 0x30;
constexpr uint32_t kInstrumentNameBytes = 28;
constexpr uint32_t kInstrumentTagAt = 0x4C;  // "SCRS"

// Sample flags.
constexpr uint8_t kSampleLoops = 0x01;
constexpr uint8_t kSample16Bit = 0x04;

// ---- packed pattern rows: an event head, then what it announces; 0 ends a row ----
constexpr uint8_t kEventChannel = 0x1F;
constexpr uint8_t kEventNoteInstrument = 0x20;  // note and instrument follow
constexpr uint8_t kEventVolume = 0x40;          // the volume column follows
constexpr uint8_t kEventCommand = 0x80;         // command and info follow

// ---- special values ----
constexpr uint8_t kOrderSkip = 254;
constexpr uint8_t kOrderEnd = 255;
constexpr uint8_t kNoteOff = 254;
constexpr uint8_t kNoNote = 255;
constexpr uint8_t kNoVolume = 255;

}  // namespace music
