/*
 * Builds a complete S3M module image in one growing byte vector. Write lays down the fixed header,
 * then the order list and two zeroed tables of 16-bit paragraph pointers, then instrument headers,
 * packed patterns and sample data, each starting on a 16-byte boundary. The pointer tables and
 * each header's sample pointer are patched only once their target offset is known, so the tables
 * must be reserved before anything after them is appended. Every offset can also be recorded in a
 * caller's Layout.
 */
#include "s3m_writer.h"

#include <algorithm>
#include <cstring>

namespace s3m {
namespace {

using namespace music;  // the layout

// Little-endian store into bytes that already exist; nothing is resized here, so the caller must
// have sized out past at + 1.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}

// Copies at most room bytes and adds no terminator, so longer text is cut off and a shorter one
// leaves the field's zero fill from Write's resize in place.
void PutText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t room) {
  std::memcpy(out.data() + at, text.data(), std::min(text.size(), room));
}

// Grows the data to the next 16-byte boundary and returns it.
size_t AlignParagraph(std::vector<uint8_t>& out) {
  // For example, size 0x61 becomes 0x70, while a size that is already a multiple of 16 is
  // unchanged, so back-to-back calls add nothing.
  out.resize((out.size() + 15) & ~size_t{15}, 0);
  return out.size();
}

// Raw bytes are returned verbatim; otherwise the unsigned format flips the top bit, so 8-bit -128,
// 0 and 127 become 0x00, 0x80 and 0xFF, and 16-bit values go low byte first.
std::vector<uint8_t> StoredSamples(const Instrument& in, uint16_t sampleFormat) {
  if (!in.rawSamples.empty()) return in.rawSamples;
  std::vector<uint8_t> bytes;
  const bool isSigned = sampleFormat == kSignedSamples;
  for (int16_t v : in.samples) {
    if (in.sixteenBit) {
      const uint16_t u = static_cast<uint16_t>(v) ^ (isSigned ? 0 : 0x8000);
      bytes.push_back(static_cast<uint8_t>(u));
      bytes.push_back(static_cast<uint8_t>(u >> 8));
    } else {
      // Only the low byte of v is kept, so a value outside -128..127 wraps.
      bytes.push_back(static_cast<uint8_t>(static_cast<uint8_t>(v) ^ (isSigned ? 0 : 0x80)));
    }
  }
  return bytes;
}

}  // namespace

Module::Module() {
  // Even k gets k/2 and odd k gets 8 + k/2: k = 0, 1, 2, 3 give 0, 8, 1, 9, up to k = 15 giving
  // 15; k 16..31 get 255.
  for (uint32_t k = 0; k < 32; ++k) channelSettings[k] = k < 16 ? static_cast<uint8_t>(k % 2 ? 8 + k / 2 : k / 2) : 255;
}

std::vector<uint8_t> PackPattern(const Pattern& pattern) {
  if (!pattern.raw.empty()) return pattern.raw;
  std::vector<uint8_t> out;
  for (const std::vector<Event>& row : pattern.rows) {
    for (const Event& e : row) {
      // The head byte carries the channel and one flag per group that follows; the groups follow
      // in the order note and instrument, volume, then command and info.
      uint8_t head = e.channel & kEventChannel;
      const bool noteOrInstrument = e.note != kNoNote || e.instrument != 0;
      if (noteOrInstrument) head |= kEventNoteInstrument;
      if (e.volume != kNoVolume) head |= kEventVolume;
      if (e.command != 0) head |= kEventCommand;
      out.push_back(head);
      if (noteOrInstrument) {
        out.push_back(e.note);
        out.push_back(e.instrument);
      }
      if (e.volume != kNoVolume) out.push_back(e.volume);
      if (e.command != 0) {
        out.push_back(e.command);
        out.push_back(e.info);
      }
    }
    // A zero byte ends every row, so even an empty pattern packs to 64 bytes.
    out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> Write(const Module& m, Layout* layout) {
  Layout local;
  // The chosen Layout is reset first, so a reused one holds only this call's offsets.
  Layout& where = layout ? *layout : local;
  where = Layout{};

  std::vector<uint8_t> out;
  out.reserve(4096);
  // The header starts zero-filled; any field not set below stays zero.
  out.resize(kHeaderBytes, 0);
  PutText(out, kTitleAt, m.title, kTitleBytes);
  out[kEndOfTextAt] = 0x1A;
  out[kFileTypeAt] = m.type;
  Put16(out, kOrderCountAt, static_cast<uint32_t>(m.orders.size()));
  Put16(out, kInstrumentCountAt, static_cast<uint32_t>(m.instruments.size()));
  Put16(out, kPatternCountAt, static_cast<uint32_t>(m.patterns.size()));
  Put16(out, kHeaderFlagsAt, m.flags);
  Put16(out, kTrackerVersionAt, m.trackerVersion);
  Put16(out, kSampleFormatAt, m.sampleFormat);
  std::memcpy(out.data() + kModuleTagAt, "SCRM", 4);
  out[kGlobalVolumeAt] = m.globalVolume;
  out[kSpeedAt] = m.speed;
  out[kTempoAt] = m.tempo;
  out[kMasterVolumeAt] = m.masterVolume;
  out[kDefaultPanningAt] = m.defaultPanning;
  std::copy(m.channelSettings.begin(), m.channelSettings.end(), out.begin() + kChannelSettingsAt);

  // The order table starts right after the header, one byte per order.
  const size_t orderTable = out.size();
  out.resize(orderTable + m.orders.size(), 0);
  std::copy(m.orders.begin(), m.orders.end(), out.begin() + static_cast<std::ptrdiff_t>(orderTable));
  // Both pointer tables are reserved as zero words and filled in by the loops below.
  const size_t instrumentTable = out.size();
  out.resize(out.size() + 2 * m.instruments.size(), 0);
  const size_t patternTable = out.size();
  out.resize(out.size() + 2 * m.patterns.size(), 0);
  // The panning table is written only for that marker value; otherwise panningTable stays 0.
  if (m.defaultPanning == kPanningTableWritten) {
    where.panningTable = static_cast<uint32_t>(out.size());
    out.insert(out.end(), m.channelPanning.begin(), m.channelPanning.end());
  }

  // Instrument headers at paragraph boundaries.
  for (size_t i = 0; i < m.instruments.size(); ++i) {
    const size_t at = AlignParagraph(out);
    where.instrumentHeaders.push_back(static_cast<uint32_t>(at));
    // The pointer is the paragraph number, exact because at is 16-aligned.
    Put16(out, instrumentTable + 2 * i, static_cast<uint32_t>(at >> 4));
    out.resize(at + kInstrumentBytes, 0);
    const Instrument& in = m.instruments[i];
    out[at + kInstrumentTypeAt] = in.type;
    PutText(out, at + kFileNameAt, in.fileName, kFileNameBytes);
    // Length counts samples, not bytes: 1000 raw bytes of 16-bit data give 500.
    const uint32_t length = static_cast<uint32_t>(
        in.rawSamples.empty() ? in.samples.size() : in.rawSamples.size() / (in.sixteenBit ? 2 : 1));
    Put32(out, at + kSampleLengthAt, length);
    Put32(out, at + kLoopBeginAt, in.loopBegin);
    Put32(out, at + kLoopEndAt, in.loopEnd);
    out[at + kVolumeAt] = in.volume;
    out[at + kPackingAt] = in.packing;
    out[at + kSampleFlagsAt] = static_cast<uint8_t>((in.loop ? kSampleLoops : 0) | (in.sixteenBit ? kSample16Bit : 0));
    Put32(out, at + kC2spdAt, in.c2spd);
    PutText(out, at + kInstrumentNameAt, in.name, kInstrumentNameBytes);
    // Only type 1 gets the "SCRS" tag; other types get four zero bytes.
    std::memcpy(out.data() + at + kInstrumentTagAt, in.type == 1 ? "SCRS" : "\0\0\0\0", 4);
  }

  // Packed patterns: a length word counting itself, then the rows.
  for (size_t i = 0; i < m.patterns.size(); ++i) {
    const std::vector<uint8_t> packed = PackPattern(m.patterns[i]);
    const size_t at = AlignParagraph(out);
    where.patterns.push_back(static_cast<uint32_t>(at));
    Put16(out, patternTable + 2 * i, static_cast<uint32_t>(at >> 4));
    out.resize(at + 2, 0);
    // The word counts itself, so 300 packed bytes give 302.
    Put16(out, at, static_cast<uint32_t>(packed.size() + 2));
    out.insert(out.end(), packed.begin(), packed.end());
    // The length word counts itself, so readers take two bytes more.
    out.resize(out.size() + 2, 0);
  }

  // Sample data, each at a paragraph boundary named by a 24-bit pointer.
  for (size_t i = 0; i < m.instruments.size(); ++i) {
    const std::vector<uint8_t> bytes = StoredSamples(m.instruments[i], m.sampleFormat);
    // With no bytes, the header's sample pointer stays zero and the Layout records 0.
    if (bytes.empty()) {
      where.sampleData.push_back(0);
      continue;
    }
    const size_t at = AlignParagraph(out);
    where.sampleData.push_back(static_cast<uint32_t>(at));
    // Relies on the first loop having recorded one header offset per instrument.
    const size_t header = where.instrumentHeaders[i];
    const uint32_t paragraph = static_cast<uint32_t>(at >> 4);
    // A 24-bit paragraph is split in two: offset 0x123450 gives paragraph 0x12345, stored as high
    // byte 0x01 and word 0x2345.
    out[header + kSampleParagraphHighAt] = static_cast<uint8_t>(paragraph >> 16);
    Put16(out, header + kSampleParagraphAt, paragraph & 0xFFFF);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  // Pads the end so the whole image is a multiple of 16 bytes.
  AlignParagraph(out);
  return out;
}

}  // namespace s3m
