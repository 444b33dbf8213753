// A textured tunnel built in memory: a tube of rings along z with the camera
// inside it, so that every pixel of the picture is covered. Used to measure
// the rasterizer families on a full screen of faces.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <vector>

namespace bench {

struct TunnelScene {
  std::vector<uint8_t> object;   // a PolygonObject
  std::vector<uint8_t> mapping;  // 4 bytes per vertex
  std::vector<uint8_t> surface;  // 256x256 texels
  std::vector<uint8_t> environment;
};

inline void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// (segments + 1) x rings vertices (the seam column twice, so that u runs on
// across it); 2 x segments x (rings - 1) faces.
inline TunnelScene MakeTunnel(int segments = 32, int rings = 33, int radius = 300, int spacing = 200) {
  TunnelScene s;
  const int columns = segments + 1;
  const int nv = 8 + columns * rings;
  const int nf = 2 * segments * (rings - 1);
  std::vector<uint8_t>& o = s.object;
  o = {'0', 'w', 'o', 'b'};
  PutU16(o, static_cast<uint32_t>(nv));
  const int length = spacing * (rings - 1);
  for (int c = 0; c < 8; ++c) {
    PutU16(o, static_cast<uint16_t>((c & 1) ? radius : -radius));
    PutU16(o, static_cast<uint16_t>((c & 2) ? radius : -radius));
    PutU16(o, static_cast<uint16_t>((c & 4) ? length : 0));
  }
  for (int c = 0; c < 8; ++c) PutU16(s.mapping, 0), PutU16(s.mapping, 0);
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < columns; ++k) {
      const double a = 2 * std::numbers::pi * k / segments;
      PutU16(o, static_cast<uint16_t>(static_cast<int16_t>(std::lround(radius * std::cos(a)))));
      PutU16(o, static_cast<uint16_t>(static_cast<int16_t>(std::lround(radius * std::sin(a)))));
      PutU16(o, static_cast<uint16_t>(r * spacing));
      PutU16(s.mapping, static_cast<uint32_t>(k * 512 / segments));
      PutU16(s.mapping, static_cast<uint32_t>(r * 64));
    }
  PutU16(o, static_cast<uint32_t>(nf));
  auto at = [&](int r, int k) { return static_cast<uint32_t>(8 + r * columns + k); };
  for (int r = 0; r + 1 < rings; ++r)
    for (int k = 0; k < segments; ++k) {
      for (uint32_t i : {at(r, k), at(r, k + 1), at(r + 1, k)}) PutU16(o, i);
      for (uint32_t i : {at(r, k + 1), at(r + 1, k + 1), at(r + 1, k)}) PutU16(o, i);
    }
  // Normals lean inward and away from the viewer, so that the environment
  // kinds that drop turned-away faces still draw the walls.
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < columns; ++k) {
      const double a = 2 * std::numbers::pi * k / segments;
      o.push_back(static_cast<uint8_t>(static_cast<int8_t>(std::lround(-80 * std::cos(a)))));
      o.push_back(static_cast<uint8_t>(static_cast<int8_t>(std::lround(-80 * std::sin(a)))));
      o.push_back(static_cast<uint8_t>(static_cast<int8_t>(80)));
    }
  s.surface.resize(256 * 256 * 3);
  s.environment.resize(256 * 256 * 3);
  for (int v = 0; v < 256; ++v)
    for (int u = 0; u < 256; ++u) {
      uint8_t* t = &s.surface[static_cast<size_t>((v * 256 + u) * 3)];
      const bool check = ((u >> 5) ^ (v >> 5)) & 1;
      const bool mortar = (u & 31) < 2 || (v & 31) < 2;
      t[0] = static_cast<uint8_t>(mortar ? 40 : check ? 60 + (u & 31) * 2 : 120);
      t[1] = static_cast<uint8_t>(mortar ? 40 : check ? 90 : 120 + (v & 31) * 3);
      t[2] = static_cast<uint8_t>(mortar ? 50 : check ? 200 : 140);
      uint8_t* e = &s.environment[static_cast<size_t>((v * 256 + u) * 3)];
      const int dx = u - 128, dy = v - 128;
      const int glow = 255 - std::min(255, (dx * dx + dy * dy) / 40);
      e[0] = static_cast<uint8_t>(glow);
      e[1] = static_cast<uint8_t>(std::min(255, glow + 20));
      e[2] = static_cast<uint8_t>(std::min(255, glow / 2 + 100));
    }
  return s;
}

}  // namespace bench
