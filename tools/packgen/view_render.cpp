/*
 * Renders rough textured previews of the scene lists into PNG contact sheets. WriteScenePreviews
 * builds one Preview per scene, holding its items, camera keys, depth cue, fog flag and
 * background, and drives a single Renderer through it. For each frame time the caller picks the
 * surrounding pair of keys. Draw then mixes the camera, clears the depth and colour buffers,
 * projects every item's vertices and hands faces to Triangle or vertices to Glow, and the caller
 * copies the finished frame into a sheet cell. The Renderer keeps its buffers between calls and
 * caches expanded textures and generated mapping arrays, so each is built once per run.
 */
#include "view_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "png/png_encode.h"
#include "geometry/camera_keys.h"
#include "geometry/mesh.h"
#include "shell/bytes.h"
#include "timeline/show_data.h"

namespace packgen {
namespace {

using assets::Entry;

constexpr int kW = 320, kH = 200;

struct Item {
  Entry mesh;
  int kind;  // 0 texture, 2 environment, 3 env x texture, 8 env x texture bright, 7/9 glow points
  Entry env, tex, mapping;
};

struct Preview {
  const char* name;
  std::vector<Item> items;
  const layout::PathKey* keys;
  int keyCount;
  double depth;  // 0: no depth cue
  bool fog;
  Entry background;  // Entry::Padlo for none
};

// Padlo doubles as the "nothing" marker for the Entry fields that an item's kind leaves unused and
// for Preview::background, so the Padlo entry itself can never serve as a background.
constexpr Entry kNone = Entry::Padlo;

struct Renderer {
  const Content& c;
  // Filled lazily by Texture; std::map keeps references to its values valid when other keys are
  // inserted, so the pointers Triangle holds stay good.
  std::map<Entry, std::vector<uint8_t>> textures;
  // Two 16-bit values (u, v) per vertex, 4 bytes each, keyed by the mesh entry they were generated
  // for.
  std::map<Entry, std::vector<uint8_t>> maps;
  // Camera-space depth of the nearest surface drawn so far at each pixel.
  std::vector<double> depth;
  // kW×kH pixels of 3 bytes, in the channel order that the sheet copies reverse (2 - c3) on the
  // way out.
  std::vector<uint8_t> frame;
  explicit Renderer(const Content& content) : c(content), depth(kW * kH), frame(kW * kH * 3) {
    for (const timeline::MappingRow& m : timeline::MappingRows()) {
      std::vector<uint8_t> object = c.entries[static_cast<size_t>(m.object)];
      // ParseMesh runs on the same bytes before geometry::VertexCount is read to size the output,
      // 4 bytes per vertex.
      geometry::ParseMesh(object.data());
      std::vector<uint8_t> out(4 * geometry::VertexCount);
      timeline::GenerateMapping(m, object.data(), out.data());
      // Keyed by mesh, so when two rows name the same object the later row's mapping is the one
      // kept.
      maps[m.object] = out;
    }
  }
  // Returns a texture of 256×256 texels of 3 bytes, the way Triangle indexes it, converted once
  // and then served from the cache.
  const std::vector<uint8_t>& Texture(Entry e) {
    auto it = textures.find(e);
    if (it != textures.end()) return it->second;
    std::vector<uint8_t> t(assets::kTextureBytes);
    const Bytes& b = c.entries[static_cast<size_t>(e)];
    // BMP-kind entries are expanded by ExpandBmpTexture; any other kind is taken as raw texel
    // bytes, the first kTextureBytes of the entry.
    if (assets::Info(e).kind == assets::kBmpTexture) assets::ExpandBmpTexture(b.data(), t.data());
    else std::copy(b.begin(), b.begin() + assets::kTextureBytes, t.begin());
    return textures[e] = t;
  }

  // Renders one frame for a camera f of the way (0..1) from key a to key b, each camera value
  // mixed linearly; the caller derives f from the key times.
  void Draw(const Preview& p, const layout::PathKey& a, const layout::PathKey& b, double f) {
    auto mix = [&](int32_t x, int32_t y) { return x + (y - x) * f; };
    const double cam[6] = {mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z), mix(a.angleX, b.angleX), mix(a.angleY, b.angleY), mix(a.angleZ, b.angleZ)};
    std::fill(depth.begin(), depth.end(), 1e30);
    // A background entry is copied byte for byte over the frame; otherwise the frame starts at 157
    // grey with fog, the same grey the fog cue blends toward, or at black.
    if (p.background != kNone) {
      const Bytes& bg = c.entries[static_cast<size_t>(p.background)];
      std::copy(bg.begin(), bg.end(), frame.begin());
    } else {
      std::fill(frame.begin(), frame.end(), p.fog ? 157 : 0);
    }
    auto turn = [&](double& u, double& v, double angle) {
      // Angles run 4096 units to a full turn: 1024 is a quarter turn with sin 1 and cos 0, so (u,
      // v) = (10, 0) becomes (0, -10).
      const double t = angle * 2 * M_PI / 4096, s = std::sin(t), co = std::cos(t);
      const double u2 = co * u + s * v, v2 = co * v - s * u;
      u = u2;
      v = v2;
    };
    // The order matters: angleZ turns the x-y plane first, then angleY, then angleX, on a point
    // already made relative to the camera.
    auto rotate = [&](double x, double y, double z) {
      turn(x, y, cam[5]);
      turn(x, z, cam[4]);
      turn(y, z, cam[3]);
      return std::array<double, 3>{x, y, z};
    };
    for (const Item& item : p.items) {
      const Bytes& o = c.entries[static_cast<size_t>(item.mesh)];
      // Mesh layout as read here: vertex count at offset 4, then three signed 16-bit coordinates
      // per vertex from offset 6, then a face count, 6-byte faces of three vertex indices, and
      // signed-byte normals after them.
      const uint32_t nv = shell::LoadU16(o.data() + 4);
      std::vector<std::array<double, 5>> sv(nv);  // screen x, y, depth, u, v
      std::vector<std::array<double, 2>> env(nv);
      // A mesh whose first byte is '1' has no face table, so nf is 0 and no normals are read for
      // it.
      const uint32_t nf = o[0] == '1' ? 0 : shell::LoadU16(o.data() + 6 + 6 * nv);
      const uint8_t* faces = o.data() + 8 + 6 * nv;
      // Normals hold three signed bytes per vertex, starting from vertex 8, hence the i - 8 below.
      const int8_t* normals = reinterpret_cast<const int8_t*>(faces + 6 * nf);
      // Kinds 2, 7 and 9 take no texture coordinates. For the rest, operator[] inserts an empty
      // array when item.mapping has no generated mapping, and then every vertex keeps u = v = 0.
      const std::vector<uint8_t>* map = item.kind == 2 || item.kind == 7 || item.kind == 9 ? nullptr : &maps[item.mapping];
      for (uint32_t i = 0; i < nv; ++i) {
        const auto q = rotate(shell::LoadS16(o.data() + 6 + 6 * i) - cam[0], shell::LoadS16(o.data() + 8 + 6 * i) - cam[1],
                              shell::LoadS16(o.data() + 10 + 6 * i) - cam[2]);
        // Focal distance 280: a point at depth 280 is scaled by 0.5, so x = 100 lands at 160 + 50
        // = 210.
        const double s = 280 / (q[2] + 280);
        sv[i] = {160 + q[0] * s, 100 + q[1] * s, q[2], 0, 0};
        // Vertices past the end of the mapping array keep u = v = 0.
        if (map && i < map->size() / 4) {
          sv[i][3] = shell::LoadU16(map->data() + 4 * i);
          sv[i][4] = shell::LoadU16(map->data() + 4 * i + 2);
        }
        // Env coordinates are the turned normal shifted by 128 into the environment texture; a
        // turned component can pass ±127, so Triangle clamps them to 0..255. Vertices below 8 keep
        // (0, 0).
        if (i >= 8 && nf > 0) {
          const auto n = rotate(normals[3 * (i - 8)], normals[3 * (i - 8) + 1], normals[3 * (i - 8) + 2]);
          env[i] = {n[0] + 128, n[1] + 128};
        }
      }
      // Glow kinds light only vertices from 8 on, radius 26 for kind 9 and 12 for kind 7, and skip
      // the face loop.
      if (item.kind == 7 || item.kind == 9) {
        for (uint32_t i = 8; i < nv; ++i) Glow(sv[i], item.kind == 9 ? 26 : 12);
        continue;
      }
      for (uint32_t f = 0; f < nf; ++f) {
        const uint16_t k[3] = {shell::LoadU16(faces + 6 * f), shell::LoadU16(faces + 6 * f + 2), shell::LoadU16(faces + 6 * f + 4)};
        Triangle(p, item, sv[k[0]], sv[k[1]], sv[k[2]], env[k[0]], env[k[1]], env[k[2]]);
      }
    }
  }

  // Adds light that falls off as the square of 1 - distance/r: at half the radius 255 × 0.25 ≈ 64
  // is added to each channel. Depth is tested but never written, so glows stack and triangles
  // drawn later still overwrite them.
  void Glow(const std::array<double, 5>& s, double r) {
    // Points nearer than depth 10 are dropped whole.
    if (s[2] < 10) return;
    for (int y = int(s[1] - r); y <= int(s[1] + r); ++y)
      for (int x = int(s[0] - r); x <= int(s[0] + r); ++x) {
        if (x < 0 || y < 0 || x >= kW || y >= kH || depth[y * kW + x] < s[2]) continue;
        const double a = std::max(0.0, 1 - std::hypot(x - s[0], y - s[1]) / r);
        for (int c3 = 0; c3 < 3; ++c3) frame[(y * kW + x) * 3 + c3] = Byte(frame[(y * kW + x) * 3 + c3] + 255 * a * a);
      }
  }

  // Fills one screen-space triangle with depth test, texture, environment and depth cue; b and c3
  // are taken by value because the wrap step edits them.
  void Triangle(const Preview& p, const Item& item, const std::array<double, 5>& a, std::array<double, 5> b,
                std::array<double, 5> c3, std::array<double, 2> ea, std::array<double, 2> eb, std::array<double, 2> ec) {
    // A triangle with any vertex nearer than depth 5 is dropped whole, since nothing here clips
    // it.
    if (a[2] < 5 || b[2] < 5 || c3[2] < 5) return;
    // The program's 16.16 edge arithmetic wraps, so texture coordinates go
    // the short way round the 16-bit circle.
    for (int k = 3; k < 5; ++k) {
      // For a = 65000 and b = 100 the remainder is 636, so b becomes 65636, and the & 255 below
      // wraps it back into the texture.
      b[k] = a[k] + std::remainder(b[k] - a[k], 65536.0);
      c3[k] = a[k] + std::remainder(c3[k] - a[k], 65536.0);
    }
    // Twice the signed area; dividing the edge functions by it makes the weights positive inside
    // for either winding, so no face is culled by its facing.
    const double area = (b[0] - a[0]) * (c3[1] - a[1]) - (b[1] - a[1]) * (c3[0] - a[0]);
    // Edge-on triangles are skipped, which also keeps the divisions below finite.
    if (std::fabs(area) < 1e-9) return;
    // The triangle's bounding box, clamped to the frame.
    const int x0 = std::max(0, int(std::floor(std::min({a[0], b[0], c3[0]})))), x1 = std::min(kW - 1, int(std::ceil(std::max({a[0], b[0], c3[0]}))));
    const int y0 = std::max(0, int(std::floor(std::min({a[1], b[1], c3[1]})))), y1 = std::min(kH - 1, int(std::ceil(std::max({a[1], b[1], c3[1]}))));
    // Kind 2 shades white with the environment only, kind 0 uses the texture only, and the other
    // face kinds take both.
    const std::vector<uint8_t>* tex = item.kind == 2 ? nullptr : &Texture(item.tex);
    const std::vector<uint8_t>* env = item.kind == 0 ? nullptr : &Texture(item.env);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        // w1 weighs vertex b and w2 vertex c3, measured at the pixel centre; all three
        // non-negative means inside, edges included.
        const double w1 = ((px - a[0]) * (c3[1] - a[1]) - (py - a[1]) * (c3[0] - a[0])) / area;
        const double w2 = ((b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0])) / area;
        const double w0 = 1 - w1 - w2;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        // Depth and, below, u and v are blended with screen-space weights.
        const double z = w0 * a[2] + w1 * b[2] + w2 * c3[2];
        // Strict less-than: at equal depth the surface drawn first stays.
        if (z >= depth[y * kW + x]) continue;
        depth[y * kW + x] = z;
        double rgb[3] = {255, 255, 255};
        if (tex) {
          // & 255 tiles the 256×256 texture, so only the low 8 bits of each coordinate matter.
          const int u = int(w0 * a[3] + w1 * b[3] + w2 * c3[3]) & 255, v = int(w0 * a[4] + w1 * b[4] + w2 * c3[4]) & 255;
          for (int k = 0; k < 3; ++k) rgb[k] = (*tex)[3 * (u + 256 * v) + k];
        }
        if (env) {
          const int u = std::clamp(int(w0 * ea[0] + w1 * eb[0] + w2 * ec[0]), 0, 255), v = std::clamp(int(w0 * ea[1] + w1 * eb[1] + w2 * ec[1]), 0, 255);
          // The env texel scales the colour: by /256 for most kinds, by /160 for kind 8, where a
          // texel of 160 leaves the colour unchanged and higher values brighten it.
          for (int k = 0; k < 3; ++k) rgb[k] = rgb[k] * (*env)[3 * (u + 256 * v) + k] / (item.kind == 8 ? 160.0 : 256.0);
        }
        if (p.depth > 0) {
          // With depth 8192, z = 4096 gives level 0.5: a 255 channel goes to 127.5 without fog, or
          // to 157 + 98 × 0.5 = 206 with it.
          const double level = std::clamp(1 - z / p.depth, 0.0, 1.0);
          for (double& v : rgb) v = p.fog ? 157 + (v - 157) * level : v * level;
        }
        for (int k = 0; k < 3; ++k) frame[(y * kW + x) * 3 + k] = Byte(rgb[k]);
      }
  }
};

// The forest base of three previews: Fa1 and Talaj3 with their own mappings, then eleven more
// trees, ninth standing between Fa8 and Fa10, all drawn with Fa1's mapping and Farrock2Bmp; more
// is appended last.
std::vector<Item> ForestItems(Entry ninth, std::vector<Item> more) {
  std::vector<Item> v = {{Entry::Fa1, 0, kNone, Entry::Farrock2Bmp, Entry::Fa1}, {Entry::Talaj3, 0, kNone, Entry::Talaj1Bmp, Entry::Talaj3}};
  for (Entry t : {Entry::Fa2, Entry::Fa3, Entry::Fa4, Entry::Fa5, Entry::Fa6, Entry::Fa7, Entry::Fa8, ninth, Entry::Fa10, Entry::Fa11, Entry::Fa12})
    v.push_back({t, 0, kNone, Entry::Farrock2Bmp, Entry::Fa1});
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

}  // namespace

// Writes look_head_shapes.png and, for each preview, look_<name>.png and look_<name>_keys.png into
// dir.
void WriteScenePreviews(const Content& c, const std::string& dir) {
  const std::vector<Preview> previews = {
      {"forest", ForestItems(Entry::Fa9, {}), layout::kForestWalkPath, 10, 8192, false, kNone},
      {"graves", ForestItems(Entry::Fa91, {{Entry::Tomb1, 0, kNone, Entry::BetonBmp, Entry::Tomb1}, {Entry::Tomb2, 0, kNone, Entry::TombwodBmp, Entry::Tomb2}}),
       layout::kForestGravesPath, 20, 8192, false, kNone},
      {"tunnel", {{Entry::Tortun, 0, kNone, Entry::Caveb3bBmp, Entry::Tortun}}, layout::kTunnelPath, 10, 8192, false, kNone},
      {"lab",
       {{Entry::Muszer3, 0, kNone, Entry::Muszert2Bmp, Entry::Muszert3}, {Entry::Infuv, 8, Entry::Infenv2Bmp, Entry::VeruvegBmp, Entry::Infuv},
        {Entry::Lampa, 2, Entry::Infenv2Bmp, kNone, kNone}, {Entry::Kem, 8, Entry::Infenv2Bmp, Entry::VeruvegBmp, Entry::Kem},
        {Entry::Kemtart, 2, Entry::Infenv2Bmp, kNone, kNone}, {Entry::Falpolc, 0, kNone, Entry::AshsenBmp, Entry::Falpolc},
        {Entry::Terito, 3, Entry::PhnglitBmp, Entry::BloodyRaw, Entry::Terito}, {Entry::Kocsi, 2, Entry::Infenv2Bmp, kNone, kNone},
        {Entry::Mploc, 0, kNone, Entry::Driftwd4Bmp, Entry::Mploc}, {Entry::Doboz, 3, Entry::Infenv2Bmp, Entry::AshsenBmp, Entry::Doboz},
        {Entry::Racs, 3, Entry::Infenv2Bmp, Entry::OldmetalBmp, Entry::Racs}, {Entry::Inf, 2, Entry::Infenv2Bmp, kNone, kNone},
        {Entry::Uvegek, 8, Entry::Infenv2Bmp, Entry::VeruvegBmp, Entry::Uvegek}, {Entry::Tercso, 2, Entry::Infenv2Bmp, kNone, kNone},
        {Entry::Izzo, 2, Entry::PhnglitBmp, kNone, kNone}, {Entry::Rontgen, 0, kNone, Entry::RontgenRaw, Entry::Rontgen},
        {Entry::Padlo, 0, kNone, Entry::Driftwd4Bmp, Entry::Padlo}, {Entry::Fal4, 0, kNone, Entry::CtugrempBmp, Entry::Fal4},
        {Entry::Fal3, 0, kNone, Entry::CtugrempBmp, Entry::Fal3}, {Entry::Fal2, 0, kNone, Entry::CtugrempBmp, Entry::Fal2},
        {Entry::Fal1, 0, kNone, Entry::CtugrempBmp, Entry::Fal1}, {Entry::Plafon, 0, kNone, Entry::OldwoodBmp, Entry::Plafon},
        {Entry::Barlang, 0, kNone, Entry::BarrockBmp, Entry::Barlang}},
       layout::kLabPath, 25, 0, false, kNone},
      {"dungeon",
       {{Entry::Csouj, 0, kNone, Entry::BarrockBmp, Entry::Csouj}, {Entry::Csepp, 0, kNone, Entry::GranitrdBmp, Entry::Csepp},
        {Entry::Csepp3, 0, kNone, Entry::GranitrdBmp, Entry::Csepp3}, {Entry::Skeleton, 2, Entry::PhnglitBmp, kNone, kNone},
        {Entry::Csepp2, 0, kNone, Entry::GranitrdBmp, Entry::Csepp2}, {Entry::Bilincs, 2, Entry::Infenv2sBmp, kNone, kNone},
        {Entry::Lanc, 2, Entry::Infenv2sBmp, kNone, kNone}, {Entry::Cave, 0, kNone, Entry::Caveb3Bmp, Entry::Cave},
        {Entry::Feny1b, 7, kNone, kNone, kNone}, {Entry::Feny3, 9, kNone, kNone, kNone}, {Entry::Feny5, 9, kNone, kNone, kNone},
        {Entry::Feny4, 9, kNone, kNone, kNone}},
       layout::kDungeonPath, 20, 16384, false, kNone},
      {"chair",
       {{Entry::Szikla, 0, kNone, Entry::Rock2Bmp, Entry::Szikla}, {Entry::Metal, 2, Entry::Infenv2Bmp, kNone, kNone},
        {Entry::Gumi, 2, Entry::PhnbarnBmp, kNone, kNone}, {Entry::Szek, 0, kNone, Entry::Szekb2Raw, Entry::Szek}},
       layout::kChairPath, 14, 0, false, kNone},
      {"head",
       {{Entry::Head, 3, Entry::PhnglitBmp, Entry::Smink82Bmp, Entry::Head}, {Entry::Eye1, 0, kNone, Entry::Eyetex1Bmp, Entry::Eye1},
        {Entry::Eye2, 0, kNone, Entry::Eyetex1Bmp, Entry::Eye2}, {Entry::Lips, 2, Entry::SzajenvBmp, kNone, kNone},
        {Entry::Vastudo, 0, kNone, Entry::Vastex3Bmp, Entry::Vastudo}, {Entry::Galler, 2, Entry::Infenv2Bmp, kNone, kNone},
        {Entry::Muszerb, 0, kNone, Entry::Vasmusz2Bmp, Entry::Muszerb}, {Entry::Vasztal, 0, kNone, Entry::Asztex3Bmp, Entry::Vasztal}},
       layout::kHeadPath, 11, 0, false, Entry::Back1},
      {"graveyard",
       ForestItems(Entry::Fa91, {{Entry::Sirko, 0, kNone, Entry::BetonBmp, Entry::Sirko}, {Entry::Kovek, 0, kNone, Entry::Grave4Bmp, Entry::Kovek},
                                 {Entry::Kereszt, 0, kNone, Entry::BetonBmp, Entry::Kereszt}}),
       layout::kGraveyardPath, 15, 8192, true, kNone},
  };
  // One renderer serves every sheet, so its texture and mapping caches are shared by all of them.
  Renderer r(c);
  // The five shapes of the head, eyes and lips, side by side.
  {
    const Entry heads[5] = {Entry::Head, Entry::HeadA, Entry::HeadB, Entry::HeadC, Entry::HeadE};
    const Entry eyes1[5] = {Entry::Eye1, Entry::Eye1A, Entry::Eye1B, Entry::Eye1C, Entry::Eye1E};
    const Entry eyes2[5] = {Entry::Eye2, Entry::Eye2A, Entry::Eye2B, Entry::Eye2C, Entry::Eye2E};
    const Entry lips[5] = {Entry::Lips, Entry::LipsA, Entry::LipsB, Entry::LipsC, Entry::LipsE};
    std::vector<uint8_t> sheet(static_cast<size_t>(5 * kW) * kH * 3);
    // A fixed camera, passed as both keys with f = 0.
    const layout::PathKey close = {0, 0, -20, -900, 0, 0, 0, 0};
    for (int k = 0; k < 5; ++k) {
      // Each shape variant is drawn with the base shape's mapping array (Head, Eye1, Eye2) and the
      // same textures.
      const Preview p{"shapes",
                      {{heads[k], 3, Entry::PhnglitBmp, Entry::Smink82Bmp, Entry::Head}, {eyes1[k], 0, kNone, Entry::Eyetex1Bmp, Entry::Eye1},
                       {eyes2[k], 0, kNone, Entry::Eyetex1Bmp, Entry::Eye2}, {lips[k], 2, Entry::SzajenvBmp, kNone, kNone}},
                      &close, 1, 0, false, Entry::Back1};
      r.Draw(p, close, close, 0);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          for (int c3 = 0; c3 < 3; ++c3) sheet[(static_cast<size_t>(y) * 5 * kW + k * kW + x) * 3 + c3] = r.frame[(y * kW + x) * 3 + 2 - c3];
    }
    png::WritePngFile(dir + "/look_head_shapes.png", sheet.data(), 5 * kW, kH, 3, 5 * kW * 3);
  }
  for (const Preview& p : previews) {
    // One sheet at evenly spaced times, one with every key's own view.
    for (int pass = 0; pass < 2; ++pass) {
      // Pass 0 draws 12 frames, 4 across in 3 rows; pass 1 draws one frame per key, 5 across. With
      // 11 keys that is 3 rows, and the 4 unused cells stay black.
      const int frames = pass == 0 ? 12 : p.keyCount, across = pass == 0 ? 4 : 5, rows = (frames + across - 1) / across;
      std::vector<uint8_t> sheet(static_cast<size_t>(across * kW) * rows * kH * 3);
      // The segment search below reads keys[i + 1], so each preview needs at least two keys.
      const double end = p.keys[p.keyCount - 1].time;
      for (int k = 0; k < frames; ++k) {
        // Pass 0 samples the middle of 12 equal slices, so the first frame is not at 0 and the
        // last is not at the end.
        const double t = pass == 0 ? end * (k + 0.5) / 12 : p.keys[k].time;
        // i stops at the segment that holds t and never passes the last pair, so a time equal to
        // the last key gives f = 1 on that pair.
        int i = 0;
        while (i + 2 < p.keyCount && t > p.keys[i + 1].time) ++i;
        r.Draw(p, p.keys[i], p.keys[i + 1], (t - p.keys[i].time) / (p.keys[i + 1].time - p.keys[i].time));
        // Cell k sits in row k / across and column k % across.
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x)
            for (int c3 = 0; c3 < 3; ++c3)
              sheet[((static_cast<size_t>(k / across) * kH + y) * across * kW + k % across * kW + x) * 3 + c3] =
                  r.frame[(y * kW + x) * 3 + 2 - c3];
      }
      const std::string name = dir + "/look_" + p.name + (pass == 0 ? "" : "_keys") + ".png";
      png::WritePngFile(name, sheet.data(), across * kW, rows * kH, 3, across * kW * 3);
    }
  }
}

}  // namespace packgen
