// Builds small .wob objects in memory for tests.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace test {

using Vertex = std::array<int16_t, 3>;
using Face = std::array<uint16_t, 3>;
using Normal = std::array<int8_t, 3>;

// A PointObject with the given vertices (no box corners added).
std::vector<uint8_t> MakePointObject(const std::vector<Vertex>& vertices);

// A PolygonObject: eight box corners enclosing the vertices, then the
// vertices; face indices count from the first vertex after the corners.
// Normals default to (0, 0, 127) when not given.
std::vector<uint8_t> MakePolygonObject(const std::vector<Vertex>& vertices, const std::vector<Face>& faces,
                                       const std::vector<Normal>& normals = {});

}  // namespace test
