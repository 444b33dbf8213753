// Light painted into textures. The renderer only cues depth and mirrors
// environment maps, so a lit top, a darker side or a shadow at an object's
// foot must be in the texels themselves. Textures are not wrapped round
// their objects: the load phase projects each object's vertices onto the
// texture through a fixed affine mapping, so every texel stands for a line
// through the world, and faces along that line share it. A LightMap is
// painted face by face through the object's own mapping; where several faces
// share a texel, the one that shows it sharpest (the most texels for its
// area) keeps it, since the others only smear it.
#pragma once

#include <functional>
#include <vector>

#include "assets/pack.h"
#include "image.h"
#include "mesh_build.h"

namespace packgen {

struct LightMap {
  std::vector<double> light = std::vector<double>(256 * 256, 1.0);  // 1 where no face lands
  std::vector<double> claim = std::vector<double>(256 * 256, -1e300);
  // Where the claiming face lies at the texel's centre, its outward normal
  // and the part it was painted as: what marks (letters, nails) are drawn by.
  std::vector<Vec3> point = std::vector<Vec3>(256 * 256);
  std::vector<Vec3> normal = std::vector<Vec3>(256 * 256);
  std::vector<int> part = std::vector<int>(256 * 256, -1);
};

// The light at a point of a face with the given outward normal.
using LightAt = std::function<double(Vec3 point, Vec3 normal)>;
// How strongly a face claims the texels it lands on. By default the
// texels per unit of its area, weighted toward faces that look up: the
// camera mostly looks down on what stands on the ground.
using ClaimOf = std::function<double(Vec3 centre, Vec3 normal, double texelsPerArea)>;

// Paints the faces of `mesh`, mapped as the load phase maps `mappedAs`.
// `part` tags the texels these faces claim, for ApplyMarks.
void PaintLight(LightMap& map, const Mesh& mesh, assets::Entry mappedAs, const LightAt& light,
                const ClaimOf& claim = nullptr, int part = 0);

// Darkens (or brightens) each texel by its light, softened over `soften`
// texels each way. The palette is one ramp from dark to light, or several
// back to back (`secondRamp` is where the second begins, 256 for none): a
// texel is scaled within its own ramp, so light never turns a lichen green
// into a stone grey.
void ApplyLight(Indexed& texture, const LightMap& map, int soften, int secondRamp = 256);

// What must stay sharp where the light is softened: carved letters, nail
// heads, grain. Each claimed texel is scaled within its ramp by
// mark(point, normal, part) of the face that claimed it; unclaimed texels
// keep their level.
using MarkAt = std::function<double(Vec3 point, Vec3 normal, int part)>;
void ApplyMarks(Indexed& texture, const LightMap& map, const MarkAt& mark, int secondRamp = 256);

// Moonlight: a key light from one side above, a dim fill, and a contact
// shadow that deepens toward the ground at height `groundZ`.
double Moonlight(Vec3 point, Vec3 normal, Vec3 toLight, double groundZ);

}  // namespace packgen
