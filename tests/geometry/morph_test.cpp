/*
 * Checks that MorphMesh blends two polygon objects into the current mesh by a weight from 0 to
 * 4096. It also checks that MorphStart and MorphUpdate walk the head's key list, setting the two
 * shapes and the eased weight from the scene clock. Each test parses a copy of shape A as the
 * current mesh, so the blend lands in output. Results are read back through Vertex and Normal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/camera_path.h"
#include "geometry/easing.h"

#include "geometry/mesh.h"
#include "geometry/morph.h"
#include "shell/bytes.h"
#include "shell/clock.h"
#include "support/mesh_builder.h"

namespace {

using namespace geometry;

class MorphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing the clock starts every test at scene tick 0.
    shell::DemoClock = {};
    shapeA = test::MakePolygonObject({{100, -200, 300}, {-32768, 32767, 0}, {5, 6, 7}}, {{0, 1, 2}},
                                     {{127, 0, -128}, {0, 127, 0}, {-5, 5, 9}});
    shapeB = test::MakePolygonObject({{300, 200, -300}, {32767, -32768, 1}, {5, 6, 8}}, {{0, 1, 2}},
                                     {{-128, 127, 127}, {0, -127, 0}, {5, -5, 10}});
    // Output is parsed as the current mesh, so MorphMesh writes its blend into this buffer.
    output = shapeA;
    ParseMesh(output.data());
  }
  // Vertices are 6 bytes apart after a 6-byte lead, and the shape's first vertex is index 8: the
  // expectations below put the blend of 100 and 300 at Vertex(8, 0).
  int16_t Vertex(size_t i, int axis) const { return shell::LoadS16(output.data() + 6 + 6 * i + 2 * axis); }
  // Normals are three signed bytes each, read through NormalPtr, so index 8 is the first normal
  // just as for vertices.
  int8_t Normal(size_t i, int axis) const { return NormalPtr[3 * (i - 8) + axis]; }
  std::vector<uint8_t> shapeA, shapeB, output;
};

TEST_F(MorphTest, WeightZeroGivesShapeAAndFullWeightShapeB) {
  // Weight 4096 adds the whole difference (diff x 4096 >> 12), so the result lands exactly on
  // shape B.
  MorphWeight = 4096;
  MorphMesh(shapeA, shapeB);
  EXPECT_EQ(output, shapeB);  // faces equal by construction, so the whole object matches
  MorphWeight = 0;
  MorphMesh(shapeA, shapeB);
  EXPECT_EQ(output, shapeA);
}

TEST_F(MorphTest, HalfWeightBlendsVerticesAndNormalsWithFlooringShift) {
  // Half weight adds the difference shifted right once, and the shift floors odd negative values:
  // 32767 + (-65535 >> 1) is -1, not 0.
  MorphWeight = 2048;
  MorphMesh(shapeA, shapeB);
  EXPECT_EQ(Vertex(8, 0), 200);
  EXPECT_EQ(Vertex(8, 1), 0);
  EXPECT_EQ(Vertex(9, 0), -1);      // -32768 + (65535 >> 1)
  EXPECT_EQ(Vertex(9, 1), 32767 + (-65535 >> 1));
  EXPECT_EQ(Vertex(10, 2), 7);      // 7 + (1 >> 1)
  EXPECT_EQ(Normal(8, 0), 127 + (-255 >> 1));
  EXPECT_EQ(Normal(8, 2), -128 + (255 >> 1));
  EXPECT_EQ(Normal(10, 2), 9);
  EXPECT_EQ(Normal(10, 0), 0);
}

TEST_F(MorphTest, ShapeTooShortLeavesTheOutputAlone) {
  const std::vector<uint8_t> before = output;
  std::vector<uint8_t> cut = shapeB;
  // An object one byte short is enough for MorphMesh to refuse the shape and leave output as it
  // was.
  cut.pop_back();
  MorphWeight = 4096;
  MorphMesh(shapeA, cut);
  EXPECT_EQ(output, before);
}

TEST_F(MorphTest, HeadListWeightsAndShapes) {
  MorphStart(HeadMorphKeys);
  struct Step {
    uint32_t ticks, t0, t1, shapeA, shapeB;
  };
  const Step steps[] = {
      {0, 0, 2000, 0, 0},       {2000, 0, 2000, 0, 0},    {2001, 2000, 2500, 0, 1}, {2250, 2000, 2500, 0, 1},
      {2600, 2500, 3000, 1, 0}, {4300, 4200, 4400, 3, 0}, {6800, 6700, 40000, 4, 0},
      {100000, 6700, 40000, 4, 0},  // the last key only bounds the list
  };
  for (const Step& s : steps) {
    shell::DemoClock.SceneTicks = s.ticks;
    // Sixteen calls let the key index catch up however far the clock jumped: going from 2600 to
    // 4300 passes at least the keys at 3000 and 4200.
    for (int i = 0; i < 16; ++i) MorphUpdate();  // each call may take one key
    EXPECT_EQ(Morph.current.time, s.t0) << s.ticks;
    EXPECT_EQ(Morph.next.time, s.t1) << s.ticks;
    EXPECT_EQ(MorphShapeA, s.shapeA) << s.ticks;
    EXPECT_EQ(MorphShapeB, s.shapeB) << s.ticks;
    // Reaching a key's time keeps the old segment, so 2000 stays in 0..2000 and only 2001 moves
    // on. The fraction is capped at 4095 before it indexes the ease table.
    const uint32_t t = std::min(SegmentFraction(s.ticks, s.t0, s.t1), 4095u);
    EXPECT_EQ(MorphWeight, static_cast<uint32_t>(EaseInOutTable[t])) << s.ticks;
  }
  // The index stops at the second-to-last key, because the last key only closes the final segment,
  // even at tick 100000.
  EXPECT_EQ(Morph.keyIndex, kHeadMorphKeyCount - 2);
}

TEST_F(MorphTest, HeadListPinnedWeights) {
  MorphStart(HeadMorphKeys);
  // These weights are absolute rather than read from EaseInOutTable, so a change to the table or
  // the fraction shows up here. One MorphUpdate per time is enough, since each step crosses at
  // most one key.
  const std::pair<uint32_t, uint32_t> pins[] = {{0, 0}, {2000, 4096}, {2001, 0}, {2250, 2040}};
  for (auto [ticks, weight] : pins) {
    shell::DemoClock.SceneTicks = ticks;
    MorphUpdate();
    EXPECT_EQ(MorphWeight, weight) << ticks;
  }
}

}  // namespace
