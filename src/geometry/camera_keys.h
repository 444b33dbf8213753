// The camera flights of the 3D scenes: keys of (time in scene ticks,
// position, angles about x, y and z, easing kind of the segment that starts
// at the key), designed with the layouts of world_layout.h. Each key's
// comment names the point it looks at. Key times and easing kinds are the
// show's fixed timing; positions and angles are ours, except the forest
// walk, which the show gives in full.
#pragma once

#include <cstdint>

namespace layout {

struct PathKey {
  int32_t time;
  int32_t x, y, z;
  int32_t angleX, angleY, angleZ;
  uint32_t easing;  // 0 linear, 1 ease in and out, 2 ease out, 3 ease in
};

// The forest walk, given: down the path between the trees, looking round,
// and at last back the way it came.
inline constexpr PathKey kForestWalkPath[10] = {
    {0, 0, 5760, 750, 3055, 0, -2015, 0},         {500, 0, 4320, 450, 3140, 0, -2090, 1},
    {1300, 855, 1185, 540, 3210, 0, -1415, 1},    {1700, 225, 465, 495, 3290, 0, -2440, 3},
    {2100, 225, -630, 495, 3110, 100, -1640, 1},  {2600, -405, -1005, 495, 3110, 75, -2585, 3},
    {2900, -525, -555, 495, 3190, 75, -3525, 0},  {3800, -345, -900, 675, 3145, 75, -3895, 3},
    {4300, -405, -2340, 495, 3210, 75, -3750, 2}, {4608, -1020, -2460, 585, 3100, -10, -3670, 3},
};

// The forest graves: on from where the walk stops, still walking west as
// the view turns left to the clearing (never faster than the turns of the
// rest of the show), a push toward the ledger's headstone, then round to
// the west of the ledger to the marker, in toward it, and up: high over the
// clearing the ledger comes in above the caption's corner (never under it)
// and the view comes down on the headstone's cut year, then rises over it
// into the dark, gathering pace into the cut. The flight keeps north-west
// of the concrete: the faces seen from there are the ones whose texels carry
// the headstone's letters and the light of the ledger's top apart from its
// sides.
inline constexpr PathKey kForestGravesPath[20] = {
    {0, -1020, -2460, 585, 3100, -10, 426, 3},  // where the walk ends: the same view, so the cut reads as one walk
    {300, -1230, -2560, 570, 3040, 0, 816, 2},  // walking on west, turning left toward the clearing
    {500, -1340, -2700, 550, 2990, 0, 1076, 3},  // the turn eases off, the marker coming into view
    {700, -1360, -2730, 545, 2985, 0, 1126, 1},  // a step on: the pause is short
    {900, -1420, -2980, 530, 2960, 0, 1450, 1},  // the turn goes on, the clearing opening ahead
    {1100, -1380, -3250, 520, 2930, 0, 1780, 1},  // the ledger and its headstone ahead, the marker beyond
    {1300, -1320, -3420, 505, 2995, 0, 2075, 3},  // the push toward the headstone gathers pace
    {1500, -1295, -3640, 485, 3007, 0, 2069, 2},  // and slows
    {1600, -1285, -3750, 475, 3018, 0, 2068, 2},  // most of the way on, so the eased start after it is gentle
    {1750, -1290, -3770, 475, 3023, 0, 2071, 1},  // the headstone's face over the ledger
    {1900, -1420, -3740, 510, 2847, 0, 1988, 3},  // round to the west of the ledger
    {2050, -1600, -3695, 555, 2794, 0, 1923, 2},  // swinging on round it
    {2200, -1780, -3650, 600, 2740, 0, 1858, 1},  // the marker ahead, the ledger at the left
    {2450, -1900, -3770, 560, 2730, 0, 1857, 3},  // in toward the marker, the dead tree beyond it
    {2600, -1920, -3790, 552, 2723, 0, 1877, 1},  // a breath as the caption comes
    {2800, -2000, -3700, 720, 2507, 0, 1967, 1},  // drawing back and up, looking down on the marker
    {3000, -1880, -3500, 910, 2500, 0, 2141, 1},  // high over it, turning toward the ledger
    {3300, -1320, -3420, 980, 2630, 0, 2073, 1},  // the ledger below, its headstone beyond
    {3500, -1380, -4050, 700, 2915, 0, 2143, 3},  // down toward its cut cross and year
    {3800, -1370, -4070, 1010, 2964, 0, 2073, 0},  // craning up over the headstone into the dark beyond
};

// The tunnel: inside the ring's passage, looking along the bend as the walls
// stream past, turned in toward the ring's inner side just as far as puts
// the far end, where the depth falls to black, in the middle of the
// picture. The eye stays a little above the passage's middle: lower, the
// floor comes close enough to break up. While the title is up the view
// glances at the outer wall streaming by and comes back; after it, the view
// rises to look up into the high chamber as it passes. It barely rolls:
// on its side the passage's bend no longer reads as one.
inline constexpr PathKey kTunnelPath[10] = {
    {0, -1237, -27, 40, 3059, 0, 2435, 0},  // looks at (441, -2514, -20)
    {1000, -1300, -27, 80, 3037, 0, 2412, 1},  // looks at (290, -2571, -80)
    {1500, -1180, -27, 30, 3065, 0, 2458, 1},  // looks at (583, -2454, 0)
    {2000, -1237, -27, 0, 3072, 0, 2435, 1},  // looks at (441, -2514, 0)
    {3000, -1330, -27, 90, 3035, 0, 2276, 1},  // looks at (-304, -2846, -80)
    {3400, -1150, -27, 20, 3068, 0, 2571, 1},  // looks at (1008, -2111, 0)
    {4000, -1237, -27, 40, 3055, 0, 2435, 1},  // looks at (441, -2514, -40)
    {5000, -1260, -27, 330, 3216, 120, 2475, 1},  // looks up at the chamber's roof: (557, -2391, 1000)
    {5800, -1200, -27, 80, 3055, -100, 2389, 1},  // looks at (300, -2625, 0)
    {6912, -1237, -27, 0, 3072, 0, 2435, 1},  // looks at (441, -2514, 0)
};

// The laboratory: out of the cave into the room, toward the trolley in the
// lamp's pool of light, round it past the infusion stand to look down on
// the stained sheet from the north-east (framed so the captions below sit
// on the dark floor in its shadow), then past the head of the sheet to the
// instrument cabinets as the strings come in, tracking along them to the
// bench and the flask, north past the shelf of jars, turning as the
// whistle starts to the bulb and the x-ray, round them, and backing away
// over the grate until the trolley comes up from below as the light goes.
// Where a turn must be large its segment is long: no turn is faster than
// about one unit a tick (18 degrees a second) at its peak (the short
// eased-in, eased-out pair that carries the view past the sheet turns less
// than 100 units in each), and the view never looks down much more than
// 30 degrees: tipped further over the middle of the room, the picture
// broke up into a dark smear.
inline constexpr PathKey kLabPath[25] = {
    {0, 4500, 0, 650, 3052, 0, 1055, 1},  // looks at (300, -200, 520)
    {600, 3500, -60, 680, 3039, 0, 1053, 1},  // looks at (300, -200, 520)
    {1200, 2250, 50, 760, 2977, 0, 1107, 2},  // looks at (300, -200, 470)
    {1600, 2000, 250, 800, 2947, 0, 1193, 1},  // looks at (300, -200, 460)
    {2400, 1650, 1100, 950, 2902, 0, 1524, 1},  // looks at (300, -200, 450)
    {3100, 950, 1300, 1000, 2863, 0, 1845, 1},  // looks at (450, -250, 460)
    {3300, 950, 1150, 980, 2855, 0, 1832, 1},  // looks near (450, -300, 440)
    {3600, 1000, 850, 940, 2850, 0, 1800, 3},  // looks near (500, -400, 420)
    {3800, 1000, 250, 860, 2935, 0, 1816, 2},  // looks near (350, -1500, 600)
    {4000, 850, -350, 800, 3020, 0, 1838, 1},  // looks near (300, -2000, 700)
    {4200, 500, -700, 800, 3048, 0, 1900, 1},  // looks at (200, -2000, 750)
    {5200, -850, -850, 850, 2966, 0, 1491, 1},  // looks at (-2000, -1850, 600)
    {5500, -1100, -850, 850, 2942, 0, 1306, 1},  // looks at (-2400, -1450, 560)
    {6100, -1250, -700, 880, 2879, 0, 1150, 2},  // looks near (-2500, -1100, 480)
    {6600, -1000, -350, 950, 2875, 0, 1020, 2},  // looks near (-2500, -500, 480)
    {6800, -1050, -150, 950, 2908, 0, 975, 1},  // looks near (-2600, -300, 550)
    {7100, -1300, 250, 950, 2932, 0, 800, 1},  // looks near (-2600, 700, 650)
    {8000, -200, 300, 950, 3088, 0, 260, 1},  // looks near (-900, 2250, 1000)
    {8400, -400, 650, 950, 3111, 0, 170, 1},  // looks near (-800, 2250, 1050)
    {9000, -1350, 600, 800, 3165, 0, -150, 1},  // looks near (-800, 2250, 1050)
    {9500, -900, 250, 950, 3072, 0, -170, 1},  // looks near (-850, 1700, 950)
    {10000, -750, -250, 1100, 2855, 0, -190, 3},  // looks near (-450, 1000, 650)
    {10500, -700, -650, 1150, 2790, 0, -270, 0},  // looks near (-100, 600, 450)
    {11000, -600, -1000, 1200, 2755, 0, -350, 0},  // looks near (100, 250, 420)
    {11500, -450, -1300, 1200, 2738, 0, -390, 0},  // looks at (300, -200, 450)
};

// The dungeon: from the middle of the hall, over the first fountain, a slow
// push in on the shackled prisoner against the north wall, then an arc
// round him at his own height while the lights tumble about his chest,
// from his left to his right; then back and up until he hangs small on
// his wall among the lights (up close for long, he reads as the sticks he
// is made of), and round over the first fountain's sparks, down low and
// south of the green wheel as it turns, so that the last pillar and the
// far lights stand beyond it rather than the bare wall; then east, close
// past that pillar, dark against the blue and amber lights beyond, and up
// over the amber carousel to look down on it as it spins, a ring rather
// than a row. Low and near, the rock stays in the light the depth gives
// it. The view never turns fast.
inline constexpr PathKey kDungeonPath[20] = {
    {0, -200, -700, 300, 2937, 0, 246, 1},  // looks at (-2300, 4600, -900)
    {500, -600, 200, 100, 2929, 0, 243, 1},  // looks at (-2400, 4800, -1000)
    {1000, -1000, 1300, -200, 2923, 0, 250, 0},  // looks at (-2450, 4900, -1100)
    {1500, -1300, 2400, -450, 2912, 0, 276, 0},  // looks at (-2450, 4950, -1150)
    {2000, -1350, 3600, -650, 2890, 0, 446, 1},  // looks at (-2450, 4950, -1150)
    {2600, -1870, 3300, -700, 2908, 0, 220, 1},  // looks at (-2450, 4950, -1150)
    {3000, -2450, 3200, -700, 2908, 0, 0, 1},  // looks at (-2450, 4950, -1150)
    {3500, -3100, 2700, -350, 2870, 0, -183, 1},  // looks at (-2450, 4950, -1100)
    {4000, -3600, 1900, 50, 2842, 0, -235, 1},  // looks at (-2450, 4950, -1150)
    {5000, -3800, 1500, -250, 2983, 0, -1380, 1},  // looks at (-1000, -200, -700)
    {5300, -3600, 1200, -400, 3007, 0, -1582, 1},  // looks at (-1000, -1800, -800)
    {6000, -3100, 100, -650, 3024, 0, -1715, 1},  // looks at (-800, -4000, -1000)
    {7000, -2600, -5300, -950, 3060, 0, -894, 1},  // looks at (0, -4774, -1000)
    {7400, -1300, -5700, -950, 3052, 0, -621, 1},  // looks at (0, -4774, -1000)
    {7800, -200, -3900, -850, 3097, 0, -922, 1},  // looks at (3600, -3300, -700)
    {8000, 100, -3300, -850, 3131, 0, -931, 1},  // looks at (5000, -2600, -400)
    {8300, 2300, -2950, -500, 3145, 0, -947, 3},  // looks at (8504, -2212, 200)
    {8500, 3700, -3250, -350, 3147, 0, -885, 2},  // looks at (8504, -2212, 220)
    {8700, 5100, -2550, 150, 3085, 0, -959, 1},  // looks at (8504, -2212, 220)
    {9000, 6800, -1600, 1300, 2729, 0, -1249, 1},  // looks at (8504, -2212, 250)
};

// The chair: from behind its left shoulder, low, half round it through the
// front at one steady pace (the captions stand in the top corners), in
// close and rising over the head ring, then sinking to look up at it as it
// stands right of the middle, so that "Begin." stands on the dark beside
// it. The path's easings bring it to rest at some keys and start it fast
// at others, so each stretch covers no more ground than keeps those stops
// and starts gentle.
inline constexpr PathKey kChairPath[14] = {
    {0, -2263, 1472, 650, 3108, 0, 2696, 0},  // looks at (0, 0, 800)
    {500, -2376, 339, 750, 3086, 0, 2980, 0},  // looks at (0, 0, 800)
    {800, -2184, -261, 900, 3042, 0, 3150, 0},  // looks at (0, 0, 800)
    {1100, -1950, -779, 1000, 3010, 0, 3320, 1},  // looks at (0, 0, 800)
    {1400, -1745, -977, 1150, 2959, 0, 3405, 2},  // looks at (0, 0, 800)
    {1700, -1563, -1166, 1250, 2924, 0, 3490, 0},  // looks at (0, 0, 800)
    {2000, -1085, -1373, 1350, 2873, 0, 3660, 0},  // looks at (0, 0, 800)
    {2300, -655, -1515, 1300, 2880, 0, 3830, 1},  // looks at (0, 0, 800)
    {2700, -429, -1800, 1000, 3002, 0, 3943, 0},  // looks at (0, 0, 800)
    {3000, 48, -1799, 850, 3061, 0, 4133, 1},  // looks at (-50, -80, 820)
    {3200, 193, -1689, 850, 3093, 0, 4220, 1},  // looks at (-100, -170, 900)
    {3500, 387, -1552, 1150, 3026, 0, 4351, 2},  // looks at (-150, -250, 1050)
    {3840, 688, -1663, 1500, 2912, 0, 4470, 0},  // looks at (-180, -320, 1100)
    {4800, 1883, -674, 750, 3123, 0, 5068, 0},  // looks at (-280, -500, 920)
};

// The head (x right, y down, z away): from the whole figure in to the face,
// round to the table, swinging from one cheek to the other while it talks,
// and back far enough for the scream that the open mouth stays in the picture.
inline constexpr PathKey kHeadPath[11] = {
    {0, 0, -100, -2600, -50, 0, 0, 1},  // looks at (0, 100, 0)
    {500, 300, -50, -2200, -15, 88, 0, 1},  // looks at (0, 0, 0)
    {1000, 500, 0, -1500, 0, 210, 0, 1},  // looks at (0, 0, 0)
    {1400, 400, -100, -1100, -44, 227, 0, 1},  // looks at (0, -20, 0)
    {2000, 150, -50, -900, -50, 108, 0, 1},  // looks at (0, 20, 0)
    {2400, -150, -80, -850, -75, -114, 0, 1},  // looks at (0, 20, 0)
    {3500, -500, -200, -1300, -190, -148, 0, 1},  // looks at (-200, 200, 0)
    {4000, -300, -150, -1000, -93, -190, 0, 1},  // looks at (0, 0, 0)
    {5000, 480, -220, -880, -147, 326, 0, 1},  // looks at (0, 10, 0)
    {6500, -460, 90, -860, 47, -320, 0, 1},  // looks at (0, 20, 0)
    {7000, -100, 0, -960, -20, -68, 0, 1},  // looks at (0, 30, 0)
};

// The fog graveyard: each rest a composed view. Toward the headstone and
// its cut name, round to the cross with the dead tree beyond, turned to the
// headstone across the stones with the cross standing at the right, then
// gliding east so the cross slides away, rising over the stones and coming
// down on the headstone (looking down, so that dark ground stands behind
// the upper captions) until its name fills the view; at last down and back
// to the headstone and the cross standing in the fog. Like the graves'
// flight it keeps north-west of the headstone, whose back would show its
// letters mirrored.
inline constexpr PathKey kGraveyardPath[15] = {
    {0, -1650, -3350, 620, 2911, 0, 1959, 1},  // the headstone and the cross in the fog ahead
    {500, -1660, -3500, 590, 2912, 0, 1981, 1},  // a slow step toward them
    {1200, -1600, -4300, 480, 2934, 0, 2048, 1},  // the headstone's cut cross and name
    {1950, -1700, -3950, 520, 2925, 0, 1567, 1},  // back and round to the cross, the dead tree beyond it
    {2350, -1820, -3850, 560, 2916, 0, 1643, 1},  // looks at (-2250, -4450, 380)
    {2750, -1980, -3780, 600, 2888, 0, 1841, 1},  // looks at (-2250, -4600, 350)
    {3100, -2050, -3650, 560, 2931, 0, 2236, 1},  // turned to the headstone across the stones, the cross standing at the right
    {3600, -1800, -3720, 520, 2961, 0, 2150, 2},  // gliding east across the stones, the cross sliding away at the right
    {4400, -1710, -3880, 490, 2962, 0, 2113, 1},  // and on, slowing: the eased start after a stop stays gentle
    {4900, -1650, -4330, 780, 2570, 0, 2068, 1},  // risen over the stones: the dark ground under the upper captions, the headstone between them
    {5300, -1790, -4520, 730, 2523, 0, 2274, 1},  // gliding on over the grave toward the headstone
    {5900, -1685, -4655, 640, 2508, 0, 2212, 1},  // down on its cut cross and name
    {6200, -1565, -4669, 580, 2584, 0, 1976, 1},  // the name close
    {7500, -1650, -3300, 420, 3044, 0, 1967, 1},  // down and back: the headstone and the cross standing in the fog
    {8000, -1520, -3720, 470, 3030, 0, 1930, 1},  // pushing in as the fog closes, the cross sliding across the dead tree, onto the flash
};

}  // namespace layout
