// Where things stand in each 3D scene, in world units.
//
// The meshes of the asset pack are modelled in place, so these numbers are
// both where the pack generator builds each object and what the camera
// flights are designed around. Forest, graves, tunnel, dungeon, laboratory
// and chair use z as up (a larger z is higher on screen); the head scene
// uses the camera's own frame at rest: x right, y down, z away from the
// viewer, the face looking toward smaller z.
#pragma once

#include <cstdint>

namespace layout {

struct Spot {
  int32_t x, y;
};
struct Point {
  int32_t x, y, z;
};
struct Box {
  Point lo, hi;
};

// ---- Forest (scenes 2, 3 and 12): ground at z = 0, eye height about 500.

constexpr int32_t kGroundZ = 0;
// The ground grid: its x and y lines, about 1,000 by 1,000-1,300 round
// the graves (x -2,800..-800, y -1,200..-5,500), 1,000-2,100 by 1,400-2,200
// along the forest walk, and wide beyond. A face that reaches behind the eye
// is drawn with its hidden corner clamped onto the eye's plane, its texture
// stretched toward it: the smaller the faces under the walks, the less of
// that reaches the picture. The outer lines west and south lie beyond the
// near range's 8,192 units from the graves, so the ground's edge there is
// drawn wholly in the fog (or the dark) and never stands as a horizon line.
// Six lines by eleven fill the ground's entry to the byte.
constexpr int32_t kGroundXs[] = {-11000, -2800, -1800, -800, 1300, 9000};
constexpr int32_t kGroundYs[] = {10000, 6000, 3800, 1800, 200, -1200, -2500, -3500, -4500, -5500, -14000};

// The positions of the forest walk's keys, in order: the camera moves along
// straight lines between them (all six values share one easing per segment).
constexpr Spot kForestWalk[] = {{0, 5760},     {0, 4320},     {855, 1185},   {225, 465},     {225, -630},
                                {-405, -1005}, {-525, -555},  {-345, -900},  {-405, -2340}, {-1020, -2460}};

// A tree object is a main trunk and two younger ones beside it; all
// thirteen share one vertex layout. Radius and height are the main trunk's.
struct Tree {
  Spot trunk;
  Spot second;
  Spot third;  // a sapling
  int32_t radius, height;
  int32_t leanX, leanY;  // where the top of the main trunk leans to, relative
  uint32_t seed;
};
// In entry order: fa1 .. fa8, fa9, fa91, fa10, fa11, fa12. fa9 stands by the
// walk; fa91 is the dead tree by the graves that replaces it in scenes 3, 12.
constexpr Tree kTrees[13] = {
    {{650, 5000}, {1500, 5700}, {1140, 4405}, 130, 3400, 120, -80, 11},
    {{-1000, 4700}, {-1700, 3900}, {-440, 4210}, 150, 3600, -150, 60, 12},
    {{1150, 3500}, {1800, 4200}, {660, 3955}, 120, 3200, 90, 90, 13},
    {{-560, 2500}, {-1500, 3000}, {-210, 3158}, 140, 3500, -100, -60, 14},
    {{1900, 2100}, {2600, 1300}, {1340, 1610}, 160, 3800, 150, 0, 15},
    {{2000, 300}, {1150, -150}, {1400, 1000}, 140, 3400, 60, -120, 16},
    {{-1150, 1300}, {-1900, 1800}, {-800, 1825}, 130, 3300, -120, 100, 17},
    {{-1050, -1750}, {-2100, -900}, {-1645, -2485}, 150, 3600, -90, -140, 18},
    {{-100, -3600}, {700, -3300}, {-310, -3040}, 140, 3500, 110, -60, 19},
    {{-2700, -5000}, {-3300, -4200}, {-3260, -5420}, 120, 2600, -260, -120, 20},
    {{1300, -2000}, {1900, -2800}, {1000, -2750}, 150, 3700, 100, 40, 21},
    {{-2100, 500}, {-2800, -200}, {-1610, 10}, 130, 3300, -140, 70, 22},
    {{-2300, -3000}, {-3100, -2500}, {-1950, -2440}, 140, 3400, -80, 120, 23},
};
// No bark, roots included, comes nearer the walk's line than this.
constexpr int32_t kTreeClearance = 330;

// The graves' clearing, south of where the walk ends.
constexpr Spot kClearing = {-1500, -4500};
constexpr Spot kTomb1 = {-1250, -4450};   // the concrete slab, long side along y
constexpr Spot kTomb2 = {-2050, -4150};   // the wooden marker
// The fog's headstone stands where none of its faces shares concrete
// texels with the ledger's: the two wear one texture.
constexpr Spot kHeadstone = {-1600, -5050};
constexpr Spot kCross = {-2150, -4350};
constexpr Spot kStonesCentre = {-1300, -4300};

// ---- Tunnel (scene 4): a ring turning about the vertical line through the
// pivot; its passage's middle line passes through (-1237, -27, 0).

constexpr Point kTunnelPivot = {1963, -27, 0};
constexpr int32_t kTunnelRingRadius = 3200;
constexpr int32_t kTunnelHalfWidth = 1400;   // across the ring, in its plane
constexpr int32_t kTunnelHalfHeight = 800;   // floor to roof is twice this

// ---- Laboratory (scene 5): a tiled room with a cave opening in its east
// wall (x = kLabRoom.hi.x) through which the flight enters.

constexpr Box kLabRoom = {{-2800, -2400, 0}, {2800, 2400, 1800}};
constexpr int32_t kCaveOpeningHalfWidth = 700;  // in y, centred on y = 0
constexpr int32_t kCaveOpeningHeight = 1400;
constexpr int32_t kCaveDepth = 2600;  // how far the cave runs east of the wall
constexpr Point kCart = {300, -200, 0};        // centre of the trolley, on the floor; long side along x
constexpr int32_t kCartTop = 420;              // height of its top
constexpr Point kInfusionStand = {1050, 400, 0};
constexpr Point kLamp = {300, -200, 1800};     // hangs from the ceiling over the trolley
constexpr Point kBulb = {-1000, 1000, 1800};   // hangs from the ceiling near the grate, before the shelf
constexpr Box kXrayScreen = {{-1500, 2250, 600}, {-100, 2400, 1500}};  // stands out from the north wall
constexpr Box kShelf = {{-2800, 200, 0}, {-2450, 1900, 1700}};         // against the west wall
constexpr Box kBench = {{-2800, -1700, 0}, {-2200, -300, 560}};        // wooden bench, west wall
constexpr Box kPanels = {{-1900, -2400, 0}, {1100, -2000, 1500}};      // instrument panels, south wall
constexpr Point kGrate = {-700, 700, 0};

// ---- Dungeon (scene 6): a wide cave hall. The lights turn about these
// pivots; the fountains rise from the emitters the timeline computes.

// The hall's footprint is a rounded square (a superellipse of power 4) so
// its far corners reach the second fountain and the east lights.
constexpr Point kHallCentre = {1800, -400, -200};
constexpr Point kHallRadius = {9600, 8000, 3300};
constexpr int32_t kHallFloor = -1800;  // low enough that the lights' glows stay clear of it
constexpr Point kLightPivot3 = {-2400, 4626, -999};   // feny3: tumbles about all three axes
constexpr Point kLightPivot5 = {9300, -1274, 0};      // feny5: tumbles about all three axes
constexpr Point kLightPivot1b = {8504, -2212, 222};   // feny1b: a ring turning about z
constexpr Point kLightPivot4 = {0, -4774, -1000};     // feny4: a wheel turning about x
constexpr Point kFountain1 = {-1000, 0, 0};           // centre of the first emitter's wander
constexpr Point kFountain2 = {-5000, -5200, 0};       // and of the second's
constexpr Point kSkeleton = {-2500, 5150, kHallFloor}; // sits against the north wall, facing -y
// Rock stands where the flight passes: a pillar beside the way east, one
// before the second fountain, one past the prisoner to the west;
// stalactites over the second fountain, before the lights in the east and
// west of the prisoner.
constexpr Point kPillars[3] = {{3400, -2100, 0}, {-4300, -3200, 0}, {-5100, 3500, 0}};
constexpr Point kDrips[3] = {{-3800, -6000, 0}, {6000, -3000, 0}, {-4400, 2000, 0}};  // csepp, csepp2, csepp3

// ---- Chair (scene 9): the chair stands on a rock at the origin, facing -y.

constexpr Point kChair = {0, 0, 0};
constexpr int32_t kSeatHeight = 450;
constexpr int32_t kRockRadius = 900;

// ---- Head (scene 11), x right, y down, z away. The eye centres and the
// face follow the texture mappings the timeline gives these objects.

constexpr Point kHeadCentre = {-1, -10, 0};
constexpr Point kHeadRadius = {300, 340, 320};
constexpr Point kEye1 = {-118, -13, -250};
constexpr Point kEye2 = {115, -13, -250};
constexpr int32_t kEyeRadius = 46;
constexpr Point kMouth = {-1, 175, -268};
constexpr int32_t kFloorY = 1500;
constexpr Point kTable = {-900, 750, 150};   // top centre of the instrument table
constexpr Point kInstrument = {-900, 750, 150};

}  // namespace layout
