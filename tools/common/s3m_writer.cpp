#include "s3m_writer.h"

#include <algorithm>
#include <cstring>

namespace s3m {
namespace {

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}

void PutText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t room) {
  std::memcpy(out.data() + at, text.data(), std::min(text.size(), room));
}

// Grows the data to the next 16-byte boundary and returns it.
size_t AlignParagraph(std::vector<uint8_t>& out) {
  out.resize((out.size() + 15) & ~size_t{15}, 0);
  return out.size();
}

std::vector<uint8_t> StoredSamples(const Instrument& in, uint16_t sampleFormat) {
  if (!in.rawSamples.empty()) return in.rawSamples;
  std::vector<uint8_t> bytes;
  const bool isSigned = sampleFormat == 1;
  for (int16_t v : in.samples) {
    if (in.sixteenBit) {
      const uint16_t u = static_cast<uint16_t>(v) ^ (isSigned ? 0 : 0x8000);
      bytes.push_back(static_cast<uint8_t>(u));
      bytes.push_back(static_cast<uint8_t>(u >> 8));
    } else {
      bytes.push_back(static_cast<uint8_t>(static_cast<uint8_t>(v) ^ (isSigned ? 0 : 0x80)));
    }
  }
  return bytes;
}

}  // namespace

Module::Module() {
  for (uint32_t k = 0; k < 32; ++k) channelSettings[k] = k < 16 ? static_cast<uint8_t>(k % 2 ? 8 + k / 2 : k / 2) : 255;
}

std::vector<uint8_t> PackPattern(const Pattern& pattern) {
  if (!pattern.raw.empty()) return pattern.raw;
  std::vector<uint8_t> out;
  for (const std::vector<Event>& row : pattern.rows) {
    for (const Event& e : row) {
      uint8_t head = e.channel & 0x1F;
      const bool noteOrInstrument = e.note != kNoNote || e.instrument != 0;
      if (noteOrInstrument) head |= 0x20;
      if (e.volume != kNoVolume) head |= 0x40;
      if (e.command != 0) head |= 0x80;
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
    out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> Write(const Module& m, Layout* layout) {
  Layout local;
  Layout& where = layout ? *layout : local;
  where = Layout{};

  std::vector<uint8_t> out;
  out.reserve(4096);
  out.resize(0x60, 0);
  PutText(out, 0, m.title, 27);
  out[0x1C] = 0x1A;
  out[0x1D] = m.type;
  Put16(out, 0x20, static_cast<uint32_t>(m.orders.size()));
  Put16(out, 0x22, static_cast<uint32_t>(m.instruments.size()));
  Put16(out, 0x24, static_cast<uint32_t>(m.patterns.size()));
  Put16(out, 0x26, m.flags);
  Put16(out, 0x28, m.trackerVersion);
  Put16(out, 0x2A, m.sampleFormat);
  std::memcpy(out.data() + 0x2C, "SCRM", 4);
  out[0x30] = m.globalVolume;
  out[0x31] = m.speed;
  out[0x32] = m.tempo;
  out[0x33] = m.masterVolume;
  out[0x35] = m.defaultPanning;
  std::copy(m.channelSettings.begin(), m.channelSettings.end(), out.begin() + 0x40);

  const size_t orderTable = out.size();
  out.resize(orderTable + m.orders.size(), 0);
  std::copy(m.orders.begin(), m.orders.end(), out.begin() + static_cast<std::ptrdiff_t>(orderTable));
  const size_t instrumentTable = out.size();
  out.resize(out.size() + 2 * m.instruments.size(), 0);
  const size_t patternTable = out.size();
  out.resize(out.size() + 2 * m.patterns.size(), 0);
  if (m.defaultPanning == 252) {
    where.panningTable = static_cast<uint32_t>(out.size());
    out.insert(out.end(), m.channelPanning.begin(), m.channelPanning.end());
  }

  // Instrument headers, 80 bytes each at paragraph boundaries.
  for (size_t i = 0; i < m.instruments.size(); ++i) {
    const size_t at = AlignParagraph(out);
    where.instrumentHeaders.push_back(static_cast<uint32_t>(at));
    Put16(out, instrumentTable + 2 * i, static_cast<uint32_t>(at >> 4));
    out.resize(at + 0x50, 0);
    const Instrument& in = m.instruments[i];
    out[at] = in.type;
    PutText(out, at + 1, in.fileName, 12);
    const uint32_t length = static_cast<uint32_t>(
        in.rawSamples.empty() ? in.samples.size() : in.rawSamples.size() / (in.sixteenBit ? 2 : 1));
    Put32(out, at + 0x10, length);
    Put32(out, at + 0x14, in.loopBegin);
    Put32(out, at + 0x18, in.loopEnd);
    out[at + 0x1C] = in.volume;
    out[at + 0x1E] = in.packing;
    out[at + 0x1F] = static_cast<uint8_t>((in.loop ? 1 : 0) | (in.sixteenBit ? 4 : 0));
    Put32(out, at + 0x20, in.c2spd);
    PutText(out, at + 0x30, in.name, 28);
    std::memcpy(out.data() + at + 0x4C, in.type == 1 ? "SCRS" : "\0\0\0\0", 4);
  }

  // Packed patterns: a length word counting itself, then the rows.
  for (size_t i = 0; i < m.patterns.size(); ++i) {
    const std::vector<uint8_t> packed = PackPattern(m.patterns[i]);
    const size_t at = AlignParagraph(out);
    where.patterns.push_back(static_cast<uint32_t>(at));
    Put16(out, patternTable + 2 * i, static_cast<uint32_t>(at >> 4));
    out.resize(at + 2, 0);
    Put16(out, at, static_cast<uint32_t>(packed.size() + 2));
    out.insert(out.end(), packed.begin(), packed.end());
    // The length word counts itself, so readers take two bytes more.
    out.resize(out.size() + 2, 0);
  }

  // Sample data, each at a paragraph boundary named by a 24-bit pointer.
  for (size_t i = 0; i < m.instruments.size(); ++i) {
    const std::vector<uint8_t> bytes = StoredSamples(m.instruments[i], m.sampleFormat);
    if (bytes.empty()) {
      where.sampleData.push_back(0);
      continue;
    }
    const size_t at = AlignParagraph(out);
    where.sampleData.push_back(static_cast<uint32_t>(at));
    const size_t header = where.instrumentHeaders[i];
    const uint32_t paragraph = static_cast<uint32_t>(at >> 4);
    out[header + 0x0D] = static_cast<uint8_t>(paragraph >> 16);
    Put16(out, header + 0x0E, paragraph & 0xFFFF);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  AlignParagraph(out);
  return out;
}

}  // namespace s3m
