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

// The forest graves: on from where the walk stops, turning to the clearing,
// then one slow arc round the slab and the marker from the north to the
// east, rising and drawing back at the end so the last picture holds both
// graves in the forest. Past the first turn from the walk the view never
// whips round: close to the graves a fast orbit swung it through half a
// turn in a second.
inline constexpr PathKey kForestGravesPath[20] = {
    {0, -1020, -2460, 585, 3100, -10, 426, 3},  // where the walk ends: the same view, so the cut reads as one walk
    {300, -1050, -2600, 560, 2967, 0, 1189, 2},  // looks at (-2600, -3000, 300)
    {500, -1100, -2800, 540, 2959, 0, 1648, 3},  // looks at (-2050, -4150, 250)
    {700, -1150, -3050, 520, 2887, 0, 1888, 1},  // looks at (-1500, -4450, 100)
    {900, -1300, -3300, 500, 2844, 0, 2076, 1},  // looks at (-1250, -4450, 80)
    {1100, -1390, -3150, 480, 2890, 0, 1991, 1},  // looks at (-1500, -4400, 120)
    {1300, -1260, -3110, 460, 2906, 0, 1902, 3},  // looks at (-1550, -4380, 120)
    {1500, -1120, -3090, 440, 2791, 0, 1811, 2},  // looks at (-1600, -4350, -180)
    {1600, -992, -3058, 440, 2809, 0, 1722, 2},  // most of the way on, so the eased start after it is gentle
    {1750, -960, -3050, 440, 2813, 0, 1700, 1},  // looks at (-1700, -4300, -170)
    {1900, -880, -3140, 470, 2809, 0, 1629, 3},  // looks at (-1750, -4300, -150)
    {2050, -800, -3320, 520, 2781, 0, 1562, 2},  // looks at (-1750, -4350, -150)
    {2200, -680, -3570, 570, 2875, 0, 1488, 1},  // looks at (-1700, -4450, 150)
    {2450, -560, -4034, 674, 2805, 0, 1355, 3},  // most of the way on, so the eased stop at 2600 comes gently
    {2600, -530, -4150, 700, 2788, 0, 1322, 1},  // looks at (-1650, -4700, 120)
    {2800, -420, -4330, 760, 2766, 0, 1239, 1},  // looks at (-1650, -4750, 100)
    {3000, -280, -4440, 820, 2756, 0, 1169, 1},  // looks at (-1650, -4750, 80)
    {3300, -110, -4520, 900, 2748, 0, 1100, 1},  // looks at (-1650, -4700, 60)
    {3500, 50, -4560, 980, 2743, 0, 1058, 3},  // looks at (-1650, -4650, 40)
    {3800, 200, -4600, 1080, 2733, 0, 1024, 0},  // looks at (-1650, -4600, 20)
};

// The tunnel: inside the ring's passage, looking along the bend as the walls
// stream past, turned in toward the ring's inner side just as far as puts
// the far end, where the depth falls to black, in the middle of the
// picture. The eye stays a little above the passage's middle: lower, the
// floor comes close enough to break up. While the drums are out after the
// title the view rolls over onto its side and back, so the long flight
// turns a corner halfway.
inline constexpr PathKey kTunnelPath[10] = {
    {0, -1237, -27, 0, 3059, 0, 2435, 0},  // looks at (441, -2514, -60)
    {1000, -1300, -27, 80, 3037, 0, 2412, 1},  // looks at (290, -2571, -80)
    {1500, -1180, -27, 30, 3065, 0, 2458, 1},  // looks at (583, -2454, 0)
    {2000, -1237, -27, 0, 3072, 0, 2435, 1},  // looks at (441, -2514, 0)
    {3000, -1330, -27, 90, 3035, 0, 2401, 1},  // looks at (215, -2599, -80)
    {3400, -1150, -27, 20, 3068, 0, 2469, 1},  // looks at (655, -2423, 0)
    {4000, -1237, -27, 40, 3055, 100, 2435, 1},  // looks at (441, -2514, -40)
    {5000, -1290, -27, 30, 3065, 500, 2458, 1},  // looks at (473, -2454, 0)
    {5800, -1200, -27, 80, 3055, 700, 2423, 1},  // looks at (434, -2543, 0)
    {6912, -1237, -27, 0, 3072, 0, 2435, 1},  // looks at (441, -2514, 0)
};

// The laboratory: out of the cave into the room, toward the trolley in the
// lamp's pool of light, round it and in over the stained sheet (framed high
// and right so the captions below stay on dark floor), over its foot to the
// instrument cabinets, along them to the bench and the flask, the shelf of
// jars, down to the grate under the bulb and up to the x-ray, then back
// over the room and up, drifting past the infusion stand and looking down
// on the trolley as the light goes. No pan is faster than about 45 degrees
// a second at its peak, and every segment moves.
inline constexpr PathKey kLabPath[25] = {
    {0, 4500, 0, 650, 3052, 0, 1055, 1},  // looks at (300, -200, 520)
    {600, 3500, -60, 680, 3039, 0, 1053, 1},  // looks at (300, -200, 520)
    {1200, 2250, 50, 760, 2977, 0, 1107, 2},  // looks at (300, -200, 470)
    {1600, 2000, 250, 800, 2887, 0, 1193, 1},  // looks at (300, -200, 460)
    {2400, 1100, 1250, 950, 2805, 0, 1737, 1},  // looks at (350, -200, 440)
    {3100, -500, 950, 950, 2811, 0, 2568, 1},  // looks at (420, -200, 480)
    {3300, -520, 650, 900, 2793, 0, 2693, 1},  // looks at (420, -200, 480)
    {3600, -560, 350, 860, 2799, 0, 2702, 3},  // looks at (350, -450, 470)
    {3800, -420, -400, 880, 2918, 0, 2528, 2},  // looks at (890, -1840, 410)
    {4000, -280, -1150, 900, 3038, 0, 2353, 1},  // looks at (150, -2000, 850)
    {4200, -420, -1200, 920, 3057, 0, 2296, 1},  // looks at (-100, -2000, 900)
    {5200, -1250, -1150, 900, 3038, 0, 1731, 1},  // looks at (-1700, -2000, 850)
    {5500, -1450, -950, 870, 2964, 0, 1398, 1},  // looks at (-2300, -1500, 700)
    {6100, -1750, -450, 820, 2984, 0, 1514, 2},  // looks at (-2500, -1150, 680)
    {6600, -1830, -50, 884, 3020, 0, 1198, 2},  // most of the way on, so the eased start of the next turn is gentle
    {6800, -1850, 50, 900, 3029, 0, 1119, 1},  // looks at (-2600, -60, 850)
    {7100, -1750, 250, 950, 3035, 0, 873, 1},  // looks at (-2600, 450, 900)
    {8000, -1300, -150, 1150, 2746, 0, -166, 1},  // looks at (-1000, 1000, 500)
    {8400, -450, 550, 1100, 3053, 0, 132, 1},  // looks at (-800, 2250, 1050)
    {9000, 150, 1100, 1050, 3050, 0, 528, 1},  // looks at (-900, 2100, 1000)
    {9500, 650, 1350, 1150, 2907, 0, 1045, 1},  // looks at (-900, 1300, 750)
    {10000, 1500, 1400, 1150, 2860, 0, 1582, 3},  // looks at (200, -100, 480)
    {10500, 1600, 980, 1190, 2817, 0, 1492, 0},  // looks at (250, -200, 450)
    {11000, 1800, 140, 1270, 2743, 0, 1169, 0},  // looks at (300, -200, 420)
    {11500, 2000, -700, 1350, 2750, 0, 848, 0},  // looks at (300, -230, 400)
};

// The dungeon: from the middle of the hall, over the first fountain, a slow
// push in on the shackled prisoner against the north wall, then an arc
// round him at his own height while the lights tumble about his chest,
// from his left to his right; pulling back past the pillar in the west,
// the view comes down low over the first fountain's sparks, glides toward
// the green wheel and turns east close past the last pillar, which stands
// dark against the blue and amber lights beyond. Low and near, the rock
// stays in the light the depth gives it. The view never turns fast.
inline constexpr PathKey kDungeonPath[20] = {
    {0, -200, -700, 300, 2937, 0, 246, 1},  // looks at (-2300, 4600, -900)
    {500, -600, 200, 100, 2929, 0, 243, 1},  // looks at (-2400, 4800, -1000)
    {1000, -1000, 1300, -200, 2923, 0, 250, 0},  // looks at (-2450, 4900, -1100)
    {1500, -1300, 2400, -450, 2912, 0, 276, 0},  // looks at (-2450, 4950, -1150)
    {2000, -1350, 3600, -650, 2890, 0, 446, 1},  // looks at (-2450, 4950, -1150)
    {2600, -1870, 3300, -700, 2908, 0, 220, 1},  // looks at (-2450, 4950, -1150)
    {3000, -2450, 3200, -700, 2908, 0, 0, 1},  // looks at (-2450, 4950, -1150)
    {3500, -3030, 3300, -700, 2908, 0, -220, 1},  // looks at (-2450, 4950, -1150)
    {4000, -3550, 3600, -700, 2907, 0, -446, 1},  // looks at (-2450, 4950, -1150)
    {5000, -3850, 3950, -650, 2976, 0, -955, 1},  // looks at (-1500, 4200, -1000)
    {5300, -3700, 3500, -450, 2966, 0, -1143, 1},  // looks at (-1000, 3000, -900)
    {6000, -2900, 1700, -500, 3046, 0, -1500, 1},  // looks at (-1000, 0, -600)
    {7000, -2300, -700, -800, 3043, 0, -1751, 1},  // looks at (-300, -4774, -1000)
    {7400, -1500, -2100, -950, 3063, 0, -1524, 1},  // looks at (1200, -4700, -1000)
    {7800, -300, -2900, -1000, 3122, 0, -1091, 1},  // looks at (3600, -3300, -700)
    {8000, 600, -3100, -950, 3123, 0, -892, 1},  // looks at (5000, -2200, -600)
    {8300, 1700, -3300, -900, 3151, 0, -877, 3},  // looks at (6500, -2200, -300)
    {8500, 2600, -3300, -850, 3153, 0, -904, 2},  // looks at (8500, -2200, -100)
    {8700, 3500, -3200, -750, 3163, 0, -864, 1},  // looks at (8700, -1900, 0)
    {9000, 4900, -3000, -600, 3167, 0, -829, 1},  // looks at (8800, -1800, 0)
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
    {3000, 48, -1799, 850, 3054, 0, 4113, 1},  // looks at (0, 0, 800)
    {3200, 193, -1689, 850, 3053, 0, 4170, 1},  // looks at (0, 0, 800)
    {3500, 387, -1552, 1150, 3026, 0, 4351, 2},  // looks at (-150, -250, 1050)
    {3840, 688, -1663, 1500, 2906, 0, 4525, 0},  // looks at (-250, -450, 1100)
    {4800, 1883, -674, 750, 3115, 0, 5122, 0},  // looks at (-380, -680, 900)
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

// The fog graveyard: down to the headstone, round the stones and the cross,
// then rising to look down on the graves, whose dark ground keeps the
// upper captions legible against the fog; once the captions are gone it
// comes down and draws back to a level view of the cross, the headstone and
// the stones standing apart before the trees going grey in the fog. The
// cross is seen from a metre off with a level eye: tilting up beside it
// would lift the ground's near face over the picture.
inline constexpr PathKey kGraveyardPath[15] = {
    {0, -1000, -2600, 520, 2919, 0, 1880, 1},  // looks at (-1500, -4500, 50)
    {500, -1100, -3000, 500, 2898, 0, 1888, 1},  // looks at (-1500, -4600, 50)
    {1200, -1300, -3250, 480, 2904, 0, 1962, 1},  // looks at (-1500, -4750, 80)
    {1950, -1450, -3500, 500, 2955, 0, 1599, 1},  // looks at (-2150, -4350, 300)
    {2350, -1800, -3450, 480, 2904, 0, 2100, 1},  // looks at (-1700, -4700, 150)
    {2750, -2600, -4000, 450, 2925, 0, 2712, 1},  // looks at (-1300, -4800, 100)
    {3100, -2550, -4550, 480, 2916, 0, 3100, 1},  // looks at (-1400, -4500, 200)
    {3600, -1900, -5400, 500, 2992, 0, 3758, 2},  // looks at (-1500, -4700, 400)
    {4400, -1800, -5600, 520, 2937, 0, 3906, 1},  // looks at (-1500, -4600, 300)
    {4900, -1000, -5350, 750, 2672, 0, 4554, 1},  // looks at (-1550, -4700, 150)
    {5300, -800, -5000, 720, 2635, 0, 4818, 1},  // looks at (-1500, -4650, 100)
    {5900, -750, -4350, 750, 2642, 0, 5317, 1},  // looks at (-1550, -4600, 100)
    {6200, -950, -4000, 950, 2719, 0, 5754, 1},  // looks at (-1700, -5100, 150)
    {7500, -1000, -2900, 480, 2915, 0, 5896, 1},  // looks at (-1800, -4900, -50)
    {8000, -950, -2650, 520, 2917, 0, 5904, 1},  // looks at (-1800, -4850, -50)
};

}  // namespace layout
