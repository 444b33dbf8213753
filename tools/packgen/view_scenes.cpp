/*
 * Draws two kinds of picture for each scene: an 800×800 top view of the layout with the camera
 * path, and a 4×3 sheet of wireframe frames taken along that path. WriteSceneViews parses each
 * scene's meshes once into Obj lists of vertices and faces and passes them to TopView. It then
 * samples the camera with KeyAt at 12 times and has Wireframe draw each into its own 320×200 cell
 * of a shared Canvas. Canvas clips to a rectangle that Wireframe resets for every cell, and plots
 * by keeping the per-channel maximum, so overlapping lines keep the brightest value.
 */
#include "view_scenes.h"

#include <cmath>
#include <cstdio>

#include "png/png_encode.h"
#include "geometry/camera_keys.h"
#include "geometry/world_layout.h"
#include "shell/bytes.h"

namespace packgen {
namespace {

using assets::Entry;

struct Scene {
  const char* name;
  std::vector<Entry> meshes;
  const layout::PathKey* keys;
  int keyCount;
  double depthLimit;  // of the driver that draws the scene
  // Picks the top view's plane: x-y when true, x-z when false.
  bool zUp;
};

struct Canvas {
  int w, h;
  std::vector<uint8_t> rgb;
  // Wireframe narrows this to one cell; the defaults leave only the canvas bounds in force.
  int x0 = 0, y0 = 0, x1 = 1 << 20, y1 = 1 << 20;  // clip rectangle
  Canvas(int w_, int h_) : w(w_), h(h_), rgb(static_cast<size_t>(w_) * h_ * 3, 0) {}
  // Keeps the brighter of old and new in each channel, so an edge shared by two faces can be drawn
  // twice with no change.
  void Plot(int x, int y, int r, int g, int b) {
    if (x < 0 || y < 0 || x >= w || y >= h || x < x0 || y < y0 || x >= x1 || y >= y1) return;
    uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
    p[0] = static_cast<uint8_t>(std::max<int>(p[0], r));
    p[1] = static_cast<uint8_t>(std::max<int>(p[1], g));
    p[2] = static_cast<uint8_t>(std::max<int>(p[2], b));
  }
  // Steps n + 1 points, one pixel apart along the longer axis, truncating each to integers.
  void Line(double x0, double y0, double x1, double y1, int r, int g, int b) {
    const int n = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    // Lines longer than 20000 pixels, from points that project far off the canvas, are skipped
    // rather than walked.
    if (n > 20000) return;
    for (int k = 0; k <= n; ++k) Plot(static_cast<int>(x0 + (x1 - x0) * k / n), static_cast<int>(y0 + (y1 - y0) * k / n), r, g, b);
  }
  void Save(const std::string& path) const { png::WritePngFile(path, rgb.data(), w, h, 3, 3 * w); }
};

struct Obj {
  std::vector<Vec3> v;
  std::vector<std::array<uint16_t, 3>> f;
};
// Parses the same mesh layout the renderer reads; a mesh whose first byte is '1' yields vertices
// only, which Wireframe shows as crosses.
Obj Read(const Bytes& b) {
  Obj o;
  const uint32_t nv = shell::LoadU16(b.data() + 4);
  for (uint32_t i = 0; i < nv; ++i)
    o.v.push_back({double(shell::LoadS16(b.data() + 6 + 6 * i)), double(shell::LoadS16(b.data() + 8 + 6 * i)),
                   double(shell::LoadS16(b.data() + 10 + 6 * i))});
  if (b[0] == '1') return o;
  const uint32_t nf = shell::LoadU16(b.data() + 6 + 6 * nv);
  for (uint32_t i = 0; i < nf; ++i) {
    const uint8_t* p = b.data() + 8 + 6 * nv + 6 * i;
    o.f.push_back({shell::LoadU16(p), shell::LoadU16(p + 2), shell::LoadU16(p + 4)});
  }
  return o;
}

// The program's camera: z rotation, then y, then x; focal distance 280.
struct Cam {
  double x, y, z, ax, ay, az;
};
Vec3 ToCamera(Vec3 p, const Cam& c) {
  auto rot = [](double& a, double& b, double angle) {
    const double t = angle * 2 * M_PI / 4096, s = std::sin(t), co = std::cos(t);
    const double a2 = co * a + s * b, b2 = co * b - s * a;
    a = a2;
    b = b2;
  };
  double x = p.x - c.x, y = p.y - c.y, z = p.z - c.z;
  rot(x, y, c.az);
  rot(x, z, c.ay);
  rot(y, z, c.ax);
  return {x, y, z};
}

// Finds the key pair around t, the last pair for times past its end, and mixes the six camera
// values; f is capped at 1.
Cam KeyAt(const layout::PathKey* keys, int n, double t) {
  int k = 0;
  while (k + 2 < n && t > keys[k + 1].time) ++k;
  const layout::PathKey &a = keys[k], &b = keys[k + 1];
  double f = std::min(1.0, (t - a.time) / double(b.time - a.time));
  // The low byte of easing shapes f. At f = 0.5, 1 (cosine in and out) gives 0.5, 2 (ease out)
  // gives 0.75 and 3 (ease in) gives 0.25; other values stay linear.
  switch (a.easing & 255) {
    case 1: f = 0.5 - 0.5 * std::cos(M_PI * f); break;
    case 2: f = 1 - (1 - f) * (1 - f); break;
    case 3: f = f * f; break;
    default: break;
  }
  auto mix = [&](int32_t p, int32_t q) { return p + (q - p) * f; };
  return {mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z), mix(a.angleX, b.angleX), mix(a.angleY, b.angleY), mix(a.angleZ, b.angleZ)};
}

// Draws every object for one camera into the 320×200 cell at (ox, oy), clipped to that cell.
void Wireframe(const Scene& s, const std::vector<Obj>& objs, const Cam& cam, Canvas& out, int ox, int oy) {
  out.x0 = ox;
  out.y0 = oy;
  out.x1 = ox + 320;
  out.y1 = oy + 200;
  for (const Obj& o : objs) {
    std::vector<Vec3> p;
    for (Vec3 v : o.v) p.push_back(ToCamera(v, cam));
    auto screen = [&](Vec3 q) { return Vec3{ox + (160 + q.x * 280 / (q.z + 280)), oy + (100 + q.y * 280 / (q.z + 280)), q.z}; };
    auto edge = [&](uint16_t a, uint16_t b) {
      // An edge is dropped if either end is nearer than 20 or farther than the scene's depthLimit.
      if (p[a].z < 20 || p[b].z < 20 || p[a].z > s.depthLimit || p[b].z > s.depthLimit) return;
      const Vec3 u = screen(p[a]), w = screen(p[b]);
      const double z = (p[a].z + p[b].z) / 2;
      // Brightness falls with the edge's middle depth, floored at 15%: at 4096 of 8192 the level
      // is 127 and the blue 95.
      const int level = static_cast<int>(255 * std::max(0.15, 1 - z / s.depthLimit));
      out.Line(u.x, u.y, w.x, w.y, level, level, level * 3 / 4);
    };
    for (auto f : o.f) {
      edge(f[0], f[1]);
      edge(f[1], f[2]);
      edge(f[2], f[0]);
    }
    // Faceless objects show a 7-pixel orange cross at each vertex from 8 on.
    if (o.f.empty())
      for (size_t i = 8; i < p.size(); ++i)
        if (p[i].z > 20) {
          const Vec3 q = screen(p[i]);
          for (int d = -3; d <= 3; ++d) {
            out.Plot(int(q.x) + d, int(q.y), 255, 200, 60);
            out.Plot(int(q.x), int(q.y) + d, 255, 200, 60);
          }
        }
  }
  // Blue lines along each cell's top and bottom rows mark the frame's bounds.
  for (int x = 0; x < 320; ++x) {
    out.Plot(ox + x, oy, 60, 60, 200);
    out.Plot(ox + x, oy + 199, 60, 60, 200);
  }
}

void TopView(const Scene& s, const std::vector<Obj>& objs, const std::string& path) {
  // The bounds take vertices from index 8 on and every camera key, so the whole path fits.
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
  auto plane = [&](Vec3 v) { return s.zUp ? std::array<double, 2>{v.x, v.y} : std::array<double, 2>{v.x, v.z}; };
  for (const Obj& o : objs)
    for (size_t i = 8; i < o.v.size(); ++i) {
      const auto q = plane(o.v[i]);
      for (int k = 0; k < 2; ++k) {
        lo[k] = std::min(lo[k], q[k]);
        hi[k] = std::max(hi[k], q[k]);
      }
    }
  for (int i = 0; i < s.keyCount; ++i) {
    const auto q = plane({double(s.keys[i].x), double(s.keys[i].y), double(s.keys[i].z)});
    for (int k = 0; k < 2; ++k) {
      lo[k] = std::min(lo[k], q[k]);
      hi[k] = std::max(hi[k], q[k]);
    }
  }
  Canvas c(800, 800);
  // The larger extent maps to 780 pixels, leaving 10 on each side: an extent of 7800 units gives
  // 0.1 pixels a unit.
  const double scale = 780 / std::max(hi[0] - lo[0], hi[1] - lo[1]);
  // Larger y (or z) is drawn upward.
  auto px = [&](Vec3 v) {
    const auto q = plane(v);
    return std::array<double, 2>{10 + (q[0] - lo[0]) * scale, 790 - (q[1] - lo[1]) * scale};
  };
  for (const Obj& o : objs)
    for (auto f : o.f)
      for (int k = 0; k < 3; ++k) {
        const auto a = px(o.v[f[k]]), b = px(o.v[f[(k + 1) % 3]]);
        c.Line(a[0], a[1], b[0], b[1], 90, 110, 90);
      }
  for (int i = 0; i < s.keyCount; ++i) {
    const layout::PathKey& k = s.keys[i];
    const Cam cam{double(k.x), double(k.y), double(k.z), double(k.angleX), double(k.angleY), double(k.angleZ)};
    const auto a = px({cam.x, cam.y, cam.z});
    // The view direction: the camera's depth row, read off by turning the
    // three world axes.
    Vec3 f;
    // ToCamera subtracts the camera position first, so a one-unit step along each world axis
    // leaves just that axis' share of the depth row.
    f.x = ToCamera({cam.x + 1, cam.y, cam.z}, cam).z;
    f.y = ToCamera({cam.x, cam.y + 1, cam.z}, cam).z;
    f.z = ToCamera({cam.x, cam.y, cam.z + 1}, cam).z;
    // The green stroke shows 600 units of view from each key; red lines join each key to the next.
    const auto b = px({cam.x + f.x * 600, cam.y + f.y * 600, cam.z + f.z * 600});
    c.Line(a[0], a[1], b[0], b[1], 60, 255, 60);
    if (i + 1 < s.keyCount) {
      const auto n = px({double(s.keys[i + 1].x), double(s.keys[i + 1].y), double(s.keys[i + 1].z)});
      c.Line(a[0], a[1], n[0], n[1], 255, 60, 60);
    }
  }
  c.Save(path);
}

}  // namespace

void WriteSceneViews(const Content& c, const std::string& dir) {
  const std::vector<Entry> trees = {Entry::Fa1, Entry::Talaj3, Entry::Fa2, Entry::Fa3, Entry::Fa4, Entry::Fa5, Entry::Fa6,
                                    Entry::Fa7, Entry::Fa8, Entry::Fa10, Entry::Fa11, Entry::Fa12};
  // Appends ninth after the shared trees, then more.
  auto with = [&](Entry ninth, std::vector<Entry> more) {
    std::vector<Entry> v = trees;
    v.push_back(ninth);
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  const std::vector<Scene> scenes = {
      {"forest", with(Entry::Fa9, {}), layout::kForestWalkPath, 10, 8192, true},
      {"graves", with(Entry::Fa91, {Entry::Tomb1, Entry::Tomb2}), layout::kForestGravesPath, 20, 8192, true},
      {"tunnel", {Entry::Tortun}, layout::kTunnelPath, 10, 8192, true},
      {"lab",
       {Entry::Muszer3, Entry::Infuv, Entry::Lampa, Entry::Kem, Entry::Kemtart, Entry::Falpolc, Entry::Terito, Entry::Kocsi,
        Entry::Mploc, Entry::Doboz, Entry::Racs, Entry::Inf, Entry::Uvegek, Entry::Tercso, Entry::Izzo, Entry::Rontgen,
        Entry::Padlo, Entry::Fal4, Entry::Fal3, Entry::Fal2, Entry::Fal1, Entry::Plafon, Entry::Barlang},
       layout::kLabPath, 25, 32768, true},
      {"dungeon",
       {Entry::Csouj, Entry::Csepp, Entry::Csepp3, Entry::Skeleton, Entry::Csepp2, Entry::Bilincs, Entry::Lanc, Entry::Cave,
        Entry::Feny1b, Entry::Feny3, Entry::Feny5, Entry::Feny4},
       layout::kDungeonPath, 20, 16384, true},
      {"chair", {Entry::Szikla, Entry::Metal, Entry::Gumi, Entry::Szek}, layout::kChairPath, 14, 32768, true},
      {"head",
       {Entry::Head, Entry::Eye1, Entry::Eye2, Entry::Lips, Entry::Vastudo, Entry::Galler, Entry::Muszerb, Entry::Vasztal},
       layout::kHeadPath, 11, 32768, false},
      {"graveyard", with(Entry::Fa91, {Entry::Sirko, Entry::Kovek, Entry::Kereszt}), layout::kGraveyardPath, 15, 8192, true},
  };
  for (const Scene& s : scenes) {
    std::vector<Obj> objs;
    // Each mesh is parsed once per scene and reused for the top view and all 12 frames.
    for (Entry e : s.meshes) objs.push_back(Read(c.entries[static_cast<size_t>(e)]));
    TopView(s, objs, dir + "/top_" + s.name + ".png");
    // A sheet of 12 frames at evenly spaced times along the path.
    Canvas sheet(4 * 320, 3 * 200);
    const double end = s.keys[s.keyCount - 1].time;
    for (int k = 0; k < 12; ++k) {
      // Frame k shows time end × k / 12, so the first frame is the path's start and the last stops
      // one slice short of its end.
      const Cam cam = KeyAt(s.keys, s.keyCount, end * k / 12.0);
      Wireframe(s, objs, cam, sheet, (k % 4) * 320, (k / 4) * 200);
    }
    sheet.Save(dir + "/wire_" + s.name + ".png");
  }
}

}  // namespace packgen
