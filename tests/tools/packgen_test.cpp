// The generated asset pack: sizes, soundness, the layouts shared between
// entries, well-formed BMP files, deterministic output, and the scene
// layouts the camera flights rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "assets/pack.h"
#include "assets/pack_check.h"
#include "content.h"
#include "geometry/camera_keys.h"
#include "geometry/camera_path.h"
#include "geometry/mesh.h"
#include "geometry/transform.h"
#include "geometry/world_layout.h"
#include "shell/bytes.h"
#include "shell/clock.h"
#include "shell/tables.h"
#include "support/pack_builder.h"
#include "text.h"
#include "timeline/camera_paths.h"

namespace {

using assets::Entry;
using packgen::Bytes;

// The pack the build wrote, and its entries.
const Bytes& Pack() {
  // Reads the built pack once for all tests. If the file cannot be opened, the result is empty and
  // the size assertion below fails.
  static const Bytes pack = [] {
    Bytes b;
    if (std::FILE* f = std::fopen(HOLLOWMOOR_BUILT_PACK, "rb")) {
      int c;
      while ((c = std::fgetc(f)) != EOF) b.push_back(static_cast<uint8_t>(c));
      std::fclose(f);
    }
    return b;
  }();
  return pack;
}
const Bytes& Of(Entry e) {
  // Slices the pack in the order of kEntries. Each slice is clamped to the pack's end and
  // zero-padded to its declared size, so a short pack still yields buffers of full size for every
  // entry.
  static const std::vector<Bytes> entries = [] {
    std::vector<Bytes> out;
    size_t at = 0;
    for (const assets::EntryInfo& info : assets::kEntries) {
      const size_t end = std::min(Pack().size(), at + info.size);
      out.emplace_back(Pack().begin() + static_cast<std::ptrdiff_t>(std::min(at, end)), Pack().begin() + static_cast<std::ptrdiff_t>(end));
      out.back().resize(info.size, 0);
      at += info.size;
    }
    return out;
  }();
  return entries[static_cast<size_t>(e)];
}

TEST(Packgen, GeneratingAgainGivesTheBuiltPackEveryEntryAtItsSize) {
  // Generates the content again in memory. Each entry must have its declared size, and all entries
  // joined in order must match the built file byte for byte.
  const packgen::Content c = packgen::BuildContent();
  Bytes again;
  for (size_t i = 0; i < assets::kEntryCount; ++i) {
    EXPECT_EQ(c.entries[i].size(), assets::kEntries[i].size) << assets::kEntries[i].name;
    again.insert(again.end(), c.entries[i].begin(), c.entries[i].end());
  }
  EXPECT_EQ(again.size(), 3624063u);
  ASSERT_EQ(Pack().size(), 3624063u);
  EXPECT_TRUE(again == Pack()) << "the build's pack differs from a second run";
}

TEST(Packgen, ThePackLoadsAndPassesEveryCheck) {
  const std::string folder = test::MakeTempFolder("packgen");
  test::WriteFile(folder, assets::kPackFileName, Pack());
  const assets::PackResult r = assets::ReadPack(assets::PackDirectory.data(), (folder + "/" + assets::kPackFileName).c_str());
  ASSERT_EQ(r.status, assets::PackStatus::Loaded);
  assets::PackProblem problems[8];
  // ValidatePack may report more problems than the 8 slots hold. Only the first 8 are described,
  // but the total count is what must be zero.
  const uint32_t n = assets::ValidatePack(problems, 8);
  for (uint32_t k = 0; k < std::min(n, 8u); ++k) {
    char text[256];
    assets::DescribeProblem(problems[k], text, sizeof text);
    ADD_FAILURE() << text;
  }
  EXPECT_EQ(n, 0u);
}

// Counts and face block of a mesh entry.
struct Layout {
  uint32_t vertices, faces;
  const uint8_t* faceBlock;
};
// A mesh stores its vertex count as a u16 at offset 4 and 6 bytes per vertex from offset 6. The
// face count follows the vertices, then 6 bytes per face. With 10 vertices the face count is at 66
// and the faces start at 68.
Layout LayoutOf(const Bytes& b) {
  const uint32_t nv = shell::LoadU16(b.data() + 4);
  return {nv, shell::LoadU16(b.data() + 6 + 6 * nv), b.data() + 8 + 6 * nv};
}
// Compares the counts and the face indices only, so two meshes with the same shape of data but
// different vertex positions count as the same layout.
bool SameLayout(const Bytes& a, const Bytes& b) {
  const Layout x = LayoutOf(a), y = LayoutOf(b);
  return x.vertices == y.vertices && x.faces == y.faces && std::equal(x.faceBlock, x.faceBlock + 6 * x.faces, y.faceBlock);
}

TEST(Packgen, AllTreesShareTheFirstTreesLayoutButStandApart) {
  const Entry trees[] = {Entry::Fa2, Entry::Fa3, Entry::Fa4, Entry::Fa5, Entry::Fa6, Entry::Fa7,
                         Entry::Fa8, Entry::Fa9, Entry::Fa91, Entry::Fa10, Entry::Fa11, Entry::Fa12};
  for (Entry t : trees) {
    EXPECT_TRUE(SameLayout(Of(Entry::Fa1), Of(t))) << assets::Info(t).name;
    // Bytes 6 to 60 are the first nine vertices. If they matched, the tree would stand exactly
    // where fa1 stands.
    EXPECT_FALSE(std::equal(Of(Entry::Fa1).begin() + 6, Of(Entry::Fa1).begin() + 60, Of(t).begin() + 6))
        << assets::Info(t).name << " stands where fa1 does";
  }
}

TEST(Packgen, MorphShapesShareCountsAndFacesAndDiffer) {
  for (const auto& part : assets::kMorphShapes) {
    bool anyDiffers = false;
    // Shapes 1 to 4 of each part must share shape 0's layout.
    for (int k = 1; k < 5; ++k) {
      EXPECT_TRUE(SameLayout(Of(part[0]), Of(part[k]))) << assets::Info(part[k]).name;
      const uint32_t nv = LayoutOf(Of(part[0])).vertices;
      // The comparison starts 48 bytes into the vertex data, which leaves out the first eight
      // vertices, and ends at the end of the vertex block.
      anyDiffers |= !std::equal(Of(part[0]).begin() + 6 + 48, Of(part[0]).begin() + 6 + 6 * nv, Of(part[k]).begin() + 6 + 48);
    }
    EXPECT_TRUE(anyDiffers) << assets::Info(part[0]).name << " never changes shape";
  }
}

// The cabinets' mapping array, made from the point object as the show makes
// it, puts every face inside one quarter of the instrument texture.
TEST(Packgen, InstrumentMappingPointsKeepEachFaceInOneQuarter) {
  // The point object supplies the mapping and the panel object the faces. The faces index the
  // points' vertices, so the points need at least as many vertices as the panels.
  Bytes points = Of(Entry::Muszert3), panels = Of(Entry::Muszer3);
  const Layout l = LayoutOf(panels);
  ASSERT_GE(shell::LoadU16(points.data() + 4), l.vertices);
  // Mapping scales and offsets are globals that ParseMesh and MapPlanar read, so they are set
  // first.
  geometry::MapScaleX = 100;
  geometry::MapScaleY = 181;
  geometry::MapScaleZ = 181;
  geometry::MapOffsetX = 68;
  geometry::MapOffsetY = 415;
  geometry::MapOffsetZ = 484;
  geometry::ParseMesh(points.data());
  // MapPlanar writes 4 bytes per vertex: u as a u16, then v as a u16.
  std::vector<uint8_t> map(4 * geometry::VertexCount);
  geometry::MapPlanar(2, map.data());
  for (uint32_t f = 0; f < l.faces; ++f) {
    int lo[2] = {1 << 20, 1 << 20}, hi[2] = {-1, -1};
    for (int k = 0; k < 3; ++k) {
      const uint32_t v = shell::LoadU16(l.faceBlock + 6 * f + 2 * k);
      for (int c = 0; c < 2; ++c) {
        const int t = shell::LoadU16(map.data() + 4 * v + 2 * c);
        ASSERT_LT(t, 256) << "face " << f << " wraps the texture";
        lo[c] = std::min(lo[c], t);
        hi[c] = std::max(hi[c], t);
      }
    }
    // Dividing by 128 gives the texture half on each axis. If both halves agree, all three corners
    // of the face lie in one quarter.
    EXPECT_EQ(lo[0] / 128, hi[0] / 128) << "face " << f;
    EXPECT_EQ(lo[1] / 128, hi[1] / 128) << "face " << f;
  }
}

struct BmpShape {
  uint32_t fileSize, offset;
  int32_t width, height;
  uint16_t bits;
};
// Reads the BMP file size (offset 2), pixel offset (10), width (18), height (22) and bits per
// pixel (28), all little-endian.
BmpShape ShapeOf(const Bytes& b) {
  return {shell::LoadU32(b.data() + 2), shell::LoadU32(b.data() + 10), static_cast<int32_t>(shell::LoadU32(b.data() + 18)),
          static_cast<int32_t>(shell::LoadU32(b.data() + 22)), shell::LoadU16(b.data() + 28)};
}

// A fresh machine may lack a font package: the generator must name the one
// to install, and find every face it draws with where it was installed.
TEST(Packgen, MissingFontsNameTheirDebianPackage) {
  // The last case is a face the generator is not required to find, so only its package name is
  // checked.
  const struct { const char* file; const char* package; bool drawnWith; } cases[] = {
      {"DejaVuSans.ttf", "fonts-dejavu-core", true},
      {"DejaVuSerif-Bold.ttf", "fonts-dejavu-core", true},
      {"DejaVuSansCondensed.ttf", "fonts-dejavu-extra", true},
      {"DejaVuSerifCondensed-Italic.ttf", "fonts-dejavu-extra", false},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(packgen::FontPackage(c.file), c.package) << c.file;
    const std::string line = packgen::MissingFontLine(c.file);
    EXPECT_NE(line.find(c.file), std::string::npos) << line;
    EXPECT_NE(line.find(c.package), std::string::npos) << line;
    // The build generated the pack, so every face it draws with was found.
    if (c.drawnWith) {
      EXPECT_FALSE(packgen::FindFont(c.file).empty()) << c.file;
    }
  }
  // An unknown face yields an empty path rather than a guess.
  EXPECT_TRUE(packgen::FindFont("NoSuchFace.ttf").empty());
}

TEST(Packgen, BmpFilesHaveRealHeaders) {
  for (size_t i = 0; i < assets::kEntryCount; ++i) {
    const assets::EntryInfo& e = assets::kEntries[i];
    // Checks textures and any entry stored in the BMP file slot. All other entries are skipped.
    if (e.kind != assets::kBmpTexture && e.slot != assets::Slot::BmpFile) continue;
    const Bytes& b = Of(static_cast<Entry>(i));
    SCOPED_TRACE(e.name);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(shell::LoadU32(b.data() + 14), 40u);  // the info header's size
    EXPECT_EQ(shell::LoadU16(b.data() + 26), 1u);   // planes
    EXPECT_EQ(shell::LoadU32(b.data() + 30), 0u);   // uncompressed
    const BmpShape s = ShapeOf(b);
    EXPECT_EQ(s.fileSize, e.size);
    if (e.kind == assets::kBmpTexture) {
      EXPECT_EQ(s.width, 256);
      EXPECT_EQ(s.height, 256);
    } else {
      EXPECT_EQ(s.width, 128);
      EXPECT_EQ(std::abs(s.height), 200);
    }
    // 8-bit images carry a 256-colour palette after the 54-byte headers: 54 + 1024 = 1078.
    EXPECT_EQ(s.offset, s.bits == 8 ? 1078u : 54u);
    // Headers plus pixels make up the whole entry, so a 256 × 256 8-bit texture is 1078 + 65536 =
    // 66614 bytes, with no row padding or trailing data.
    EXPECT_EQ(s.offset + static_cast<uint32_t>(s.width * std::abs(s.height) * s.bits / 8), e.size);
  }
}

TEST(Packgen, PalettedTexturesUseTheirPalettes) {
  // A texture that used only a handful of colours would look flat.
  for (size_t i = 0; i < assets::kEntryCount; ++i) {
    if (assets::kEntries[i].kind != assets::kBmpTexture) continue;
    const Bytes& b = Of(static_cast<Entry>(i));
    bool used[256] = {};
    // Counts the distinct palette indices in the pixel data after the 1078-byte header.
    for (size_t p = 1078; p < b.size(); ++p) used[b[p]] = true;
    EXPECT_GE(std::count(used, used + 256, true), 48) << assets::kEntries[i].name;
  }
}

TEST(Packgen, CaptionsAreLitWithinTheirMarginsInBothLanguages) {
  std::vector<const uint8_t*> frames;
  // The 26 first-language captions are consecutive entries from Bla0. The second language's 26 are
  // packed into one entry at a stride of kCaptionBytes.
  for (int k = 0; k < 26; ++k) frames.push_back(Of(static_cast<Entry>(static_cast<int>(Entry::Bla0) + k)).data());
  for (int k = 0; k < 26; ++k) frames.push_back(Of(Entry::CaptionsSecond).data() + k * assets::kCaptionBytes);
  for (size_t f = 0; f < frames.size(); ++f) {
    int brightest = 0, lit = 0;
    for (int p = 0; p < 92 * 20; ++p) {
      brightest = std::max<int>(brightest, frames[f][p]);
      // A pixel counts as lit at 32 or above. The brightest check below needs at least 224, since
      // 224 >> 5 is 7.
      lit += frames[f][p] >> 5 ? 1 : 0;
    }
    EXPECT_GE(brightest >> 5, 7) << "caption " << f;
    EXPECT_GE(lit, 40) << "caption " << f;
    for (int y = 0; y < 20; ++y) {  // nothing cut off at the sides
      EXPECT_EQ(frames[f][y * 92], 0) << "caption " << f;
      EXPECT_EQ(frames[f][y * 92 + 91], 0) << "caption " << f;
    }
    for (int x = 0; x < 92; ++x)  // nor at the bottom: descenders end above it
      EXPECT_EQ(frames[f][19 * 92 + x], 0) << "caption " << f << " column " << x;
  }
}

// Every source the twirl fetches stays inside its 128x128 window at the
// strengths the timeline passes, so it stays inside the picture.
TEST(Packgen, TwirlSourcesStayInsideTheWindow) {
  const Bytes& map = Of(Entry::Twirl);
  int largest = 0;
  for (int a : {-200, -127, -64, 64, 127, 200, 220}) {
    for (int r = 0; r < 128; ++r)
      for (int j = 0; j < 128; ++j) {
        // The twirl map is two 128 × 128 tables of signed offsets, x from byte 0 and y from byte
        // 16384, scaled by strength / 256. A stored 100 at strength 200 moves 78 pixels.
        const int dx = (static_cast<int8_t>(map[r * 128 + j]) * a) >> 8;
        const int dy = (static_cast<int8_t>(map[16384 + r * 128 + j]) * a) >> 8;
        largest = std::max({largest, std::abs(dx), std::abs(dy)});
        EXPECT_TRUE(j + dx >= 0 && j + dx < 128 && r + dy >= 0 && r + dy < 128) << a << " at " << j << "," << r;
      }
  }
  // Guards against a map that is all zeros, which would pass the bounds check trivially.
  EXPECT_GT(largest, 10);  // and it does swirl
}

double DistanceToSegment(double px, double py, layout::Spot a, layout::Spot b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // Projects the point onto the segment and clamps t to [0, 1], so past either end the distance is
  // measured to that endpoint.
  const double t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - a.x - t * dx, py - a.y - t * dy);
}

TEST(Packgen, TheWalkPassesBetweenTheTrees) {
  // Each trunk's radius, spread by the roots at its foot.
  for (const layout::Tree& t : layout::kTrees) {
    // Each tree's second and third trunks are thinner, at 0.55 and 0.4 of the main radius.
    const std::pair<layout::Spot, double> trunks[] = {{t.trunk, t.radius}, {t.second, t.radius * 0.55}, {t.third, t.radius * 0.4}};
    for (auto [s, radius] : trunks) {
      double nearest = 1e9;
      for (size_t k = 0; k + 1 < std::size(layout::kForestWalk); ++k)
        nearest = std::min(nearest, DistanceToSegment(s.x, s.y, layout::kForestWalk[k], layout::kForestWalk[k + 1]));
      // Each trunk must clear the nearest walk segment by 1.9 of its radius plus the clearance
      // margin.
      EXPECT_GE(nearest - radius * 1.9, layout::kTreeClearance) << s.x << "," << s.y;
    }
  }
  // The walk layout and the camera path keys must agree point for point in x and y.
  for (size_t k = 0; k < std::size(layout::kForestWalk); ++k) {
    EXPECT_EQ(layout::kForestWalk[k].x, layout::kForestWalkPath[k].x);
    EXPECT_EQ(layout::kForestWalk[k].y, layout::kForestWalkPath[k].y);
  }
}

template <size_t N>
void ExpectPathTiming(const layout::PathKey (&keys)[N], int32_t end) {
  EXPECT_EQ(keys[0].time, 0);
  EXPECT_EQ(keys[N - 1].time, end);
  for (size_t k = 1; k < N; ++k) EXPECT_GT(keys[k].time, keys[k - 1].time);
  for (const layout::PathKey& k : keys) EXPECT_LE(k.easing, 3u);
}

TEST(Packgen, PathsKeepTheShowsTiming) {
  ExpectPathTiming(layout::kForestWalkPath, 4608);
  ExpectPathTiming(layout::kForestGravesPath, 3800);
  ExpectPathTiming(layout::kTunnelPath, 6912);
  ExpectPathTiming(layout::kLabPath, 11500);
  ExpectPathTiming(layout::kDungeonPath, 9000);
  ExpectPathTiming(layout::kChairPath, 4800);
  ExpectPathTiming(layout::kHeadPath, 7000);
  ExpectPathTiming(layout::kGraveyardPath, 8000);
}

// Positions along a path's straight segments, every 1/20 of a segment.
template <size_t N, typename F>
void AlongPath(const layout::PathKey (&keys)[N], F check) {
  // Takes 21 samples per segment, both ends included, so each inner key is checked twice. Only
  // straight lines between keys are covered, not the eased curve.
  for (size_t k = 0; k + 1 < N; ++k)
    for (int s = 0; s <= 20; ++s) {
      const double t = s / 20.0;
      check(keys[k].x + (keys[k + 1].x - keys[k].x) * t, keys[k].y + (keys[k + 1].y - keys[k].y) * t,
            keys[k].z + (keys[k + 1].z - keys[k].z) * t);
    }
}

TEST(Packgen, GraveFlightsKeepClearOfTrunksAndGraves) {
  // Builds a checker for one scene's graves. It tests x and y only and ignores height.
  auto clear = [](std::vector<layout::Spot> graves) {
    return [graves](double x, double y, double) {
      for (size_t k = 0; k < std::size(layout::kTrees); ++k) {
        if (k == 8) continue;  // fa9 stands only in the walk; these scenes have fa91 instead
        const layout::Tree& t = layout::kTrees[k];
        // The main trunk needs 2r + 150 of clearance, the root trunks r + 150, and each grave 380.
        EXPECT_GE(std::hypot(x - t.trunk.x, y - t.trunk.y), t.radius * 2.0 + 150) << x << "," << y;
        for (layout::Spot s : {t.second, t.third}) EXPECT_GE(std::hypot(x - s.x, y - s.y), t.radius + 150) << x << "," << y;
      }
      for (layout::Spot g : graves) EXPECT_GE(std::hypot(x - g.x, y - g.y), 380) << x << "," << y;
    };
  };
  AlongPath(layout::kForestGravesPath, clear({layout::kTomb1, layout::kTomb2}));
  AlongPath(layout::kGraveyardPath, clear({layout::kHeadstone, layout::kCross}));
}

TEST(Packgen, LaboratoryFlightStaysInTheRoomOrTheCave) {
  const layout::Box room = layout::kLabRoom;
  AlongPath(layout::kLabPath, [&](double x, double y, double z) {
    // Past 300 short of the room's far x wall, the camera counts as in the cave. There it must
    // keep 300 inside the opening's half width and height, and stay 600 short of the cave's back.
    if (x > room.hi.x - 300) {  // in the cave or its mouth: within the opening's span
      EXPECT_LE(std::fabs(y), layout::kCaveOpeningHalfWidth - 300);
      EXPECT_LE(z, layout::kCaveOpeningHeight - 300);
      EXPECT_LE(x, room.hi.x + layout::kCaveDepth - 600);
    } else {
      // Inside the room, every wall, the floor and the ceiling are kept at least 300 away.
      EXPECT_GE(x, room.lo.x + 300);
      EXPECT_GE(y, room.lo.y + 300);
      EXPECT_LE(y, room.hi.y - 300);
      EXPECT_GE(z, 300);
      EXPECT_LE(z, room.hi.z - 300);
    }
  });
}

// A wall vertex behind the eye is projected with its depth clamped to the
// camera plane: it lands at (160 + x, 100 + y) in camera units and takes the
// nearest depth of all, whose depth-cue row wraps to black. An edge between
// two such vertices of a face still drawn is a black line across the
// picture. The tube keeps its walls far enough from the camera's line that
// no such edge reaches the picture anywhere along the flight.
TEST(Packgen, TunnelWallsBehindTheEyeStayOffThePicture) {
  shell::BuildStartUpTables();
  // The mesh is parsed, rotated into a copy and the copy parsed again, so projection works on the
  // rotated vertices while the original stays unchanged for the next step.
  Bytes tunnel = Of(Entry::Tortun), turned = tunnel;
  geometry::CameraPathStart(timeline::TunnelPath);
  int cracked = 0, firstTick = -1;
  // Samples the flight every 4 scene ticks over its full 6912.
  for (uint32_t s = 0; s <= 6912; s += 4) {
    shell::DemoClock.SceneTicks = s;
    geometry::CameraPathUpdate();
    geometry::PivotX = layout::kTunnelPivot.x;
    geometry::PivotY = layout::kTunnelPivot.y;
    geometry::PivotZ = layout::kTunnelPivot.z;
    geometry::ObjAngleX = geometry::ObjAngleY = 0;
    geometry::ObjAngleZ = static_cast<int32_t>(8413 + s);  // ShowTicks: the scene starts near 8413
    geometry::ParseMesh(tunnel.data());
    geometry::RotateObject(turned.data() + 6);
    geometry::ParseMesh(turned.data());
    // Flags are cleared before each projection so that the faces tested reflect this step only.
    geometry::ResetVertexFlags();
    geometry::TransformProjectNear();
    const uint8_t* face = geometry::FacePtr;
    bool crack = false;
    for (uint32_t f = 0; f < geometry::FaceCount && !crack; ++f, face += 6) {
      const uint32_t v[3] = {shell::LoadU16(face), shell::LoadU16(face + 2), shell::LoadU16(face + 4)};
      // Only faces with at least one flagged vertex are examined.
      if ((geometry::VertexFlags[v[0]] | geometry::VertexFlags[v[1]] | geometry::VertexFlags[v[2]]) == 0) continue;
      for (int e = 0; e < 3 && !crack; ++e) {
        const uint32_t a = v[e], b = v[(e + 1) % 3];
        // Only edges whose two ends both got the nearest depth are checked, since those are the
        // ones the comment above describes.
        if (geometry::VertexDepth[a] != geometry::kNearDepthLimit || geometry::VertexDepth[b] != geometry::kNearDepthLimit) continue;
        for (int k = 0; k <= 16 && !crack; ++k) {
          // Projected x is stored in 16.16 fixed point and divided down to pixels. y is already in
          // pixels. Seventeen points along the edge are tested against the 320 × 200 picture.
          const double x = (geometry::ProjectedVertices[a].x + (double(geometry::ProjectedVertices[b].x) - geometry::ProjectedVertices[a].x) * k / 16) / 65536;
          const double y = geometry::ProjectedVertices[a].y + (geometry::ProjectedVertices[b].y - geometry::ProjectedVertices[a].y) * k / 16.0;
          crack = x >= 0 && x < 320 && y >= 0 && y < 200;
        }
      }
    }
    // Counts the steps that cracked and keeps the first one for the failure message.
    if (crack && cracked++ == 0) firstTick = static_cast<int>(s);
  }
  EXPECT_EQ(cracked, 0) << "first at scene tick " << firstTick;
}

TEST(Packgen, DungeonFlightAndLightsStayInsideTheHall) {
  auto inside = [](double x, double y, double margin) {
    // The hall is a squircle: the fourth root of qx⁴ + qy⁴ is the distance in hall radii. A point
    // at 0.8 radius along x gives 0.8, which is inside at margin 0.05 because 0.8 < 0.83.
    const double qx = (x - layout::kHallCentre.x) / layout::kHallRadius.x, qy = (y - layout::kHallCentre.y) / layout::kHallRadius.y;
    return std::pow(qx * qx * qx * qx + qy * qy * qy * qy, 0.25) < 0.88 - margin;  // noise pulls walls in by up to 9%
  };
  AlongPath(layout::kDungeonPath, [&](double x, double y, double z) {
    EXPECT_TRUE(inside(x, y, 0.05)) << x << "," << y;
    // The camera also stays more than 600 above the hall floor.
    EXPECT_GT(z, layout::kHallFloor + 600);
  });
  // Lights, fountains and the skeleton are tested with no extra margin.
  for (layout::Point p : {layout::kLightPivot3, layout::kLightPivot5, layout::kLightPivot1b, layout::kLightPivot4,
                          layout::kFountain1, layout::kFountain2, layout::kSkeleton})
    EXPECT_TRUE(inside(p.x, p.y, 0)) << p.x << "," << p.y;
}

}  // namespace

namespace {

// The eyes' planar mappings put the iris, painted at texel (128, 128) of
// the eye texture, on the front of each eyeball (its first vertex after the
// box corners).
TEST(Packgen, EyesLookThroughTheirIrises) {
  // Each eye's own x offset. The other mapping values are shared by both eyes.
  struct Case {
    Entry eye;
    int32_t offsetX;
  };
  for (Case c : {Case{Entry::Eye1, -90}, Case{Entry::Eye2, -160}}) {
    Bytes eye = Of(c.eye);
    geometry::MapScaleX = 2555;
    geometry::MapScaleY = 2555;
    geometry::MapScaleZ = 160;
    geometry::MapOffsetX = c.offsetX;
    geometry::MapOffsetY = 160;
    geometry::MapOffsetZ = 484;
    geometry::ParseMesh(eye.data());
    std::vector<uint8_t> map(4 * geometry::VertexCount);
    geometry::MapPlanar(1, map.data());
    // Vertex 8 is the first after the eight box corners. Its u and v are wrapped to 0 to 255 and
    // must land within 3 texels of the iris at 128.
    const int u = shell::LoadU16(map.data() + 4 * 8) & 255, v = shell::LoadU16(map.data() + 4 * 8 + 2) & 255;
    EXPECT_NEAR(u, 128, 3) << assets::Info(c.eye).name;
    EXPECT_NEAR(v, 128, 3) << assets::Info(c.eye).name;
  }
}

}  // namespace
