#include "texture_light.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "timeline/show_data.h"

namespace packgen {
namespace {

struct Uv {
  double u, v;
};

// The load phase's projection, without its rounding: a continuous texel
// position, so that a face crossing the texture's edge stays one triangle.
Uv Project(const timeline::MappingRow& m, Vec3 p) {
  const double x = p.x * m.scale[0] / 1024 + m.offset[0];
  const double y = p.y * m.scale[1] / 1024 + m.offset[1];
  const double z = p.z * m.scale[2] / 1024 + m.offset[2];
  switch (m.generator) {
    case 1: return {x, y};
    case 2: return {y, z};
    case 3: return {x, z};
    default: return {(x + y) / 2, (x + z) / 2};
  }
}

const timeline::MappingRow& RowOf(assets::Entry e) {
  for (const timeline::MappingRow& r : timeline::MappingRows())
    if (r.object == e) return r;
  std::fprintf(stderr, "packgen: no mapping for entry %d\n", static_cast<int>(e));
  std::exit(1);
}

}  // namespace

void PaintLight(LightMap& map, const Mesh& mesh, assets::Entry mappedAs, const LightAt& light, const ClaimOf& claim,
                int part) {
  const timeline::MappingRow& row = RowOf(mappedAs);
  for (const auto& f : mesh.faces) {
    const Vec3 a = mesh.vertices[f[0]], b = mesh.vertices[f[1]], c = mesh.vertices[f[2]];
    const Vec3 cross = Cross(b - a, c - a);
    const double area = Length(cross) / 2;
    if (area <= 0) continue;
    // Faces wind counter-clockwise round their outward normal.
    const Vec3 normal = Normalised(cross);
    const Uv ta = Project(row, a), tb = Project(row, b), tc = Project(row, c);
    const double det = (tb.u - ta.u) * (tc.v - ta.v) - (tc.u - ta.u) * (tb.v - ta.v);
    if (std::fabs(det) < 1e-9) continue;  // seen edge-on by the mapping: a smear
    const Vec3 centre = (a + b + c) * (1.0 / 3);
    const double density = std::fabs(det) / 2 / area;
    const double strength = claim ? claim(centre, normal, density) : density * (0.5 + std::max(0.0, normal.z));
    const int u0 = static_cast<int>(std::floor(std::min({ta.u, tb.u, tc.u})));
    const int u1 = static_cast<int>(std::ceil(std::max({ta.u, tb.u, tc.u})));
    const int v0 = static_cast<int>(std::floor(std::min({ta.v, tb.v, tc.v})));
    const int v1 = static_cast<int>(std::ceil(std::max({ta.v, tb.v, tc.v})));
    if (u1 - u0 > 4096 || v1 - v0 > 4096) continue;
    for (int v = v0; v <= v1; ++v)
      for (int u = u0; u <= u1; ++u) {
        const double pu = u + 0.5, pv = v + 0.5;
        const double wb = ((pu - ta.u) * (tc.v - ta.v) - (tc.u - ta.u) * (pv - ta.v)) / det;
        const double wc = ((tb.u - ta.u) * (pv - ta.v) - (pu - ta.u) * (tb.v - ta.v)) / det;
        if (wb < -0.02 || wc < -0.02 || wb + wc > 1.04) continue;
        const size_t at = static_cast<size_t>((v & 255) * 256 + (u & 255));
        if (strength <= map.claim[at]) continue;
        map.claim[at] = strength;
        const Vec3 p = a + (b - a) * wb + (c - a) * wc;
        map.light[at] = light(p, normal);
        map.point[at] = p;
        map.normal[at] = normal;
        map.part[at] = part;
      }
  }
}

namespace {

// A palette index scaled toward the dark end of its own ramp, and kept in it.
uint8_t ScaledInRamp(int index, double scale, int secondRamp) {
  const int first = index < secondRamp ? 0 : secondRamp, last = index < secondRamp ? secondRamp - 1 : 255;
  return Byte(Clamp(first + (index - first) * scale, first, last));
}

}  // namespace

void ApplyLight(Indexed& texture, const LightMap& map, int soften, int secondRamp) {
  // Where two faces meet in the texture, one's light ends hard against the
  // other's; a box blur (wrapping, as the texture does) turns the edge into
  // a gradient that reads as weathering rather than as a painted shape.
  std::vector<double> light = map.light;
  for (int pass = 0; pass < 2 && soften > 0; ++pass) {
    std::vector<double> out(light.size());
    for (int v = 0; v < 256; ++v)
      for (int u = 0; u < 256; ++u) {
        double sum = 0;
        for (int k = -soften; k <= soften; ++k)
          sum += pass == 0 ? light[static_cast<size_t>(v * 256 + ((u + k) & 255))]
                           : light[static_cast<size_t>(((v + k) & 255) * 256 + u)];
        out[static_cast<size_t>(v * 256 + u)] = sum / (2 * soften + 1);
      }
    light = std::move(out);
  }
  for (size_t i = 0; i < texture.pixels.size() && i < light.size(); ++i)
    texture.pixels[i] = ScaledInRamp(texture.pixels[i], light[i], secondRamp);
}

void ApplyMarks(Indexed& texture, const LightMap& map, const MarkAt& mark, int secondRamp) {
  for (size_t i = 0; i < texture.pixels.size() && i < map.part.size(); ++i) {
    if (map.part[i] >= 0)
      texture.pixels[i] = ScaledInRamp(texture.pixels[i], mark(map.point[i], map.normal[i], map.part[i]), secondRamp);
  }
}

double Moonlight(Vec3 point, Vec3 normal, Vec3 toLight, double groundZ) {
  const double key = std::max(0.0, Dot(normal, Normalised(toLight)));
  const double fill = 0.5 + 0.5 * normal.z;  // the sky's glow from above
  const double contact = 1 - 0.45 * std::exp(-std::max(0.0, point.z - groundZ) / 90);
  return (0.48 + 0.5 * key + 0.12 * fill) * contact;
}

}  // namespace packgen
