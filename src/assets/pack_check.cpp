/*
 * Checks every mesh entry of the loaded pack on its own, then what groups of entries need of each
 * other, and turns a recorded problem into one line of text. ValidatePack first runs the geometry
 * check on each mesh slot and keeps each result and whether the entry is whole. The group checks
 * read only those kept results and leave out any entry that already failed. Problems go through a
 * Collector that keeps counting past capacity. DescribeProblem reads the PackProblem fields that
 * ValidatePack filled in, including the other entry it names and that entry's counts.
 */
#include "assets/pack_check.h"

#include <cstdio>
#include <iterator>

namespace assets {
namespace {

bool IsMesh(const EntryInfo& e) { return e.slot == Slot::PolygonMesh || e.slot == Slot::PointMesh; }

bool IsSprite(Entry e) {
  for (Entry s : kSpritePoints)
    if (s == e) return true;
  return false;
}

// Counts every problem it is given but stores only the first capacity of them; with capacity 0 it
// never writes to out.
struct Collector {
  PackProblem* out;
  uint32_t capacity;
  uint32_t count = 0;
  void Add(const PackProblem& p) {
    if (count < capacity) out[count] = p;
    ++count;
  }
};

}  // namespace

uint32_t ValidatePack(PackProblem* problems, uint32_t capacity) {
  Collector found{problems, capacity};
  geometry::MeshCheck checks[kEntryCount] = {};
  bool whole[kEntryCount] = {};
  for (uint32_t i = 0; i < kEntryCount; ++i) {
    const EntryInfo& e = kEntries[i];
    if (!IsMesh(e)) continue;
    const geometry::MeshCheck c = geometry::CheckMeshObject(PackDirectory[i].slot, e.size);
    checks[i] = c;
    PackFault fault = PackFault::None;
    // Only the first matching fault is recorded: a broken mesh comes before a wrong kind of
    // object, and the sprite rule applies only to entries listed in kSpritePoints.
    if (c.fault != geometry::MeshFault::None) {
      fault = PackFault::Mesh;
    } else if (e.slot == Slot::PolygonMesh && c.point) {
      fault = PackFault::NotPolygon;
    } else if (e.slot == Slot::PointMesh && !c.point) {
      fault = PackFault::NotPoints;
    } else if (IsSprite(e.id) && c.vertices < geometry::kBoxCorners) {
      fault = PackFault::TooFewPoints;
    }
    // An entry that is not whole is left out of every group check below, so one damaged entry is
    // reported once rather than also through its groups.
    whole[i] = fault == PackFault::None;
    // An other of -1 means no second entry is named, and DescribeProblem then uses an empty name.
    if (!whole[i]) found.Add({static_cast<int32_t>(i), fault, c, -1, 0, 0});
  }
  // The needs of several entries together, checked only between entries
  // that are whole on their own. The problem names the entry that is most
  // likely the damaged one: the odd one out of its group.
  for (size_t i = 0; i < std::size(kMappingShares); ++i) {
    const auto s = static_cast<uint32_t>(kMappingShares[i].source);
    bool seen = false;
    // Each source is handled once, at its first listing: Fa1 is checked at index 1 and skipped at
    // indices 2 to 12.
    for (size_t j = 0; j < i; ++j) seen |= kMappingShares[j].source == kMappingShares[i].source;
    if (seen || !whole[s]) continue;
    // One damaged entry changes one count. Two or more objects that
    // outgrow their source mean the source is the one at fault; a single
    // object that does may have grown, or the source may have shrunk below
    // it alone: nothing tells which, and both are named, the object first.
    uint32_t objects = 0, over = 0, largest = 0;
    for (const MappingShare& m : kMappingShares) {
      const auto o = static_cast<uint32_t>(m.object);
      if (m.source != kMappingShares[i].source || !whole[o]) continue;
      ++objects;
      if (checks[o].vertices > checks[s].vertices) ++over;
      // The strict comparison keeps the earlier object on a tie.
      if (largest == 0 || checks[o].vertices > checks[largest].vertices) largest = o;
    }
    // Example: Fa1 has 100 vertices, Fa2 has 120 and Fa3 has 130, so over is 2 and Fa1 is
    // reported, naming Fa3. If only Fa2 had more than 100, Fa2 would be reported with Fa1 as the
    // other entry.
    if (over >= 2) {
      PackProblem p{static_cast<int32_t>(s), PackFault::SourceTooShort, checks[s], static_cast<int32_t>(largest),
                    checks[largest].vertices, checks[largest].faces};
      // DescribeProblem compares these two counts to choose between "every object" and "N of the M
      // objects".
      p.objectsOver = over;
      p.objects = objects;
      found.Add(p);
    } else if (over == 1) {
      found.Add({static_cast<int32_t>(largest), PackFault::PairDisagrees, checks[largest], static_cast<int32_t>(s),
                 checks[s].vertices, checks[s].faces});
    }
  }
  for (const auto& part : kMorphShapes) {
    // The counts most shapes share (shape 0's on a tie) are the set's; each
    // shape that differs from them is at fault, shape 0 included.
    const auto same = [&](uint32_t a, uint32_t b) {
      return checks[a].vertices == checks[b].vertices && checks[a].faces == checks[b].faces;
    };
    int reference = -1, best = 0;
    // Each whole shape counts the whole shapes that match it, itself included, and the strict
    // comparison keeps the earliest shape on a tie. Example: counts A, A, B, B, C give 2, 2, 2, 2
    // and 1, so shape 0 is the reference and shapes 2, 3 and 4 are reported.
    for (int k = 0; k < 5; ++k) {
      const auto shape = static_cast<uint32_t>(part[k]);
      if (!whole[shape]) continue;
      int agree = 0;
      for (Entry e : part) agree += whole[static_cast<uint32_t>(e)] && same(shape, static_cast<uint32_t>(e));
      if (agree > best) {
        best = agree;
        reference = k;
      }
    }
    // Happens only when none of the five shapes is whole.
    if (reference < 0) continue;
    const auto ref = static_cast<uint32_t>(part[reference]);
    for (Entry e : part) {
      const auto shape = static_cast<uint32_t>(e);
      if (whole[shape] && !same(shape, ref))
        found.Add({static_cast<int32_t>(shape), PackFault::ShapeDiffers, checks[shape], static_cast<int32_t>(ref),
                   checks[ref].vertices, checks[ref].faces});
    }
  }
  // This can be larger than capacity, in which case only the first capacity problems were written.
  return found.count;
}

void DescribeProblem(const PackProblem& p, char* out, uint32_t outSize) {
  // An entry outside the table, such as -1, gives "no problem".
  if (p.entry < 0 || p.entry >= static_cast<int32_t>(kEntryCount)) {
    std::snprintf(out, outSize, "no problem");
    return;
  }
  const EntryInfo& e = kEntries[p.entry];
  const int n = std::snprintf(out, outSize, "entry %d \"%s\": ", p.entry + 1, e.name);
  // Stops on a formatting error or when the prefix already fills the buffer, since rest would then
  // point at or past its end.
  if (n < 0 || static_cast<uint32_t>(n) >= outSize) return;
  char* rest = out + n;
  const uint32_t left = outSize - static_cast<uint32_t>(n);
  const geometry::MeshCheck& c = p.mesh;
  const char* otherName = p.other >= 0 ? kEntries[p.other].name : "";
  switch (p.fault) {
    case PackFault::None:
      std::snprintf(rest, left, "whole");
      break;
    case PackFault::Mesh:
      switch (c.fault) {
        case geometry::MeshFault::FaceIndex:
          // For this fault, index is the face and value is the vertex it uses.
          std::snprintf(rest, left, "%s (face %u uses vertex %u of %u)", geometry::MeshFaultText(c.fault), c.index,
                        c.value, c.vertices);
          break;
        case geometry::MeshFault::NormalTooLong:
          std::snprintf(rest, left, "%s (vertex %u, squared length %u)", geometry::MeshFaultText(c.fault), c.index,
                        c.value);
          break;
        case geometry::MeshFault::HeaderPastEnd:
          std::snprintf(rest, left, "%s", geometry::MeshFaultText(c.fault));
          break;
        default:
          std::snprintf(rest, left, "%s (%u vertices, %u faces, %u bytes)", geometry::MeshFaultText(c.fault),
                        c.vertices, c.faces, e.size);
          break;
      }
      break;
    case PackFault::NotPolygon:
      std::snprintf(rest, left, "a point object where a polygon object is drawn");
      break;
    case PackFault::NotPoints:
      std::snprintf(rest, left, "a polygon object where a point object is expected");
      break;
    case PackFault::TooFewPoints:
      std::snprintf(rest, left, "%u points; sprite points begin with 8 box corners", c.vertices);
      break;
    case PackFault::SourceTooShort:
      if (p.objectsOver == p.objects)
        std::snprintf(rest, left,
                      "%u vertices, fewer than every object drawn with its mapping array (entry %d \"%s\" has %u)",
                      c.vertices, p.other + 1, otherName, p.otherVertices);
      else
        std::snprintf(rest, left,
                      "%u vertices, fewer than %u of the %u objects drawn with its mapping array (entry %d \"%s\" "
                      "has %u)",
                      c.vertices, p.objectsOver, p.objects, p.other + 1, otherName, p.otherVertices);
      break;
    case PackFault::PairDisagrees:
      std::snprintf(rest, left,
                    "%u vertices, more than the %u of entry %d \"%s\" whose mapping array it is drawn with; either "
                    "entry may be the damaged one",
                    c.vertices, p.otherVertices, p.other + 1, otherName);
      break;
    case PackFault::ShapeDiffers:
      std::snprintf(rest, left,
                    "%u vertices and %u faces, but the other shapes of its morph set (entry %d \"%s\") have %u and %u "
                    "(morph shapes must match)",
                    c.vertices, c.faces, p.other + 1, otherName, p.otherVertices, p.otherFaces);
      break;
  }
}

}  // namespace assets
