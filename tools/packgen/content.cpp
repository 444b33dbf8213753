/*
 * Runs every generator into one Content, where Put takes each entry at most once and no longer
 * than its directory size, then checks that none was left unmade and joins them in directory order
 * into the pack's bytes.
 */
#include "content.h"

#include <cstdio>
#include <cstdlib>

namespace packgen {


void Content::Put(assets::Entry e, Bytes bytes) {
  const auto i = static_cast<size_t>(e);
  const assets::EntryInfo& info = assets::kEntries[i];
  if (made[i] || bytes.size() > info.size) {
    std::fprintf(stderr, "packgen: %s: %s (%zu bytes for %u)\n", info.name, made[i] ? "made twice" : "too long",
                 bytes.size(), info.size);
    std::exit(1);
  }
  bytes.resize(info.size, 0);
  entries[i] = std::move(bytes);
  made[i] = true;
}

void Content::PutMesh(assets::Entry e, const Mesh& m) { Put(e, WritePolygonObject(m, assets::Info(e).size, assets::Info(e).name)); }

void Content::PutPoints(assets::Entry e, const std::vector<Vec3>& points, bool corners) {
  Put(e, WritePointObject(points, corners, assets::Info(e).size, assets::Info(e).name));
}

void Content::PutTexture(assets::Entry e, const Indexed& texture) { Put(e, BmpFile8(texture, true)); }

Content BuildContent() {
  Content c;
  MakeLaboratory(c);
  MakeForest(c);
  MakeCaves(c);
  MakeChair(c);
  MakeHead(c);
  MakeNatureTextures(c);
  MakeMadeTextures(c);
  MakeCaptions(c);
  MakePictures(c);
  MakeColumnMaps(c);
  MakeTwirl(c);
  // Put guards only against an entry being too long or made twice. This loop catches one no
  // generator filled, which would stay empty and shift every later entry's place in the pack.
  for (size_t i = 0; i < assets::kEntryCount; ++i)
    if (!c.made[i]) {
      std::fprintf(stderr, "packgen: %s: not made\n", assets::kEntries[i].name);
      std::exit(1);
    }
  return c;
}

Bytes BuildPack() {
  const Content c = BuildContent();
  Bytes pack;
  pack.reserve(assets::kPackBytes);
  for (const Bytes& e : c.entries) pack.insert(pack.end(), e.begin(), e.end());
  return pack;
}

}  // namespace packgen
