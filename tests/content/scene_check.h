// Checks of what the crime scenes and the case screens show, against the
// record the content generator keeps of where it drew things (drawn.txt
// beside the manifest):
//
//   hidden CASE "OBJECT" X Y "SCENE"      a hidden object at design (X, Y) over the scene picture
//   decoy CASE "OBJECT" X Y SIDE          a look-alike drawn into the scene for that object,
//                                         centred at design (X, Y), SIDE pixels across (the
//                                         object's size is measured against its own decoys;
//                                         any decoy of the case near it counts as clutter)
//   support CASE "PICTURE" "KIND" X0 Y0 X1 Y1
//                                         what the hidden object (or the body) PICTURE lies
//                                         on: a surface of the scene of that kind, whose box
//                                         is given (a floor, a shelf's top, the reeds; never
//                                         the sky, a wall, the water, a sign or a car)
//   body CASE "PICTURE" X Y "SCENE"       the outline of where the body lay, at design (X, Y)
//   foreground CASE "PICTURE"             the case's foreground, drawn over its hidden objects
//                                         (a picture of the whole frame)
//   clue...                               the case screens' clues: see clue_check.h
//
// Design coordinates have their origin at the bottom left of the 1024 x 768
// frame, as the manifest's places.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "clue_check.h"
#include "content_check.h"

namespace content {

struct Drawn {
  struct Hidden {
    int case_no = 0;
    std::string object, scene;
    double x = 0, y = 0;
  };
  struct Decoy {
    std::string object;  // the hidden object it was drawn for
    double x = 0, y = 0, side = 0;
  };
  struct Support {
    std::string kind;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // design frame
  };
  std::vector<Hidden> hidden;
  std::vector<Hidden> bodies;
  std::map<std::pair<int, std::string>, Support> supports;  // by case and picture
  std::map<int, std::string> foregrounds;                     // by case
  std::map<int, std::vector<Decoy>> decoys;  // by case
  std::map<int, Clue> clues;                 // by case
  std::vector<std::string> errors;
};

Drawn parse_drawn(std::string_view text);

// How a hidden object sits in its scene, measured on its opaque pixels as
// they show over the scene.
struct Hiding {
  double lum_gap = 0;      // |mean luminance of the object - that of the ground around its box|
  double colour_gap = 0;   // distance of the two mean colours (RGB, 0..255 each)
  double brighter = 0;     // share of the ground around it darker than the object's mean
  double detail = 0;       // spread of the object's own luminance: it still shows its shape
  double size_ratio = 0;   // the object's drawn side over the median side of its own decoys
  int decoys = 0;          // decoys of the case within reach of it
};

// The bounds a hidden object must keep: it takes a look to find, yet it is
// there to be seen.
struct HidingBounds {
  double max_lum_gap = 45;
  double max_colour_gap = 75;
  double max_brighter = 0.9;  // ... where it is also this much brighter than the ground's mean
  double bright_gap = 15;     // (on an even ground a shade lighter is not a beacon)
  double min_detail = 2;
  double min_size_ratio = 0.6, max_size_ratio = 1.35;
  int min_decoys = 3;
};

Hiding measure_hiding(const Pixels& scene, const Pixels& object, const std::string& name, double x, double y,
                      const std::vector<Drawn::Decoy>& decoys);

// Every hidden object of the record within the bounds; each case of the
// manifest's sections has its objects recorded.
std::vector<std::string> check_hiding(const Manifest& m, const std::filesystem::path& assets,
                                      const HidingBounds& bounds = {});

// What may hold a hidden object: anything but these. A body lies on ground only.
inline constexpr std::string_view kNotSurfaces[] = {"sky", "wall", "water", "window", "front", "sign", "car", "none"};
inline constexpr std::string_view kGrounds[] = {"floor", "rug",      "ground", "grass", "sand", "mud",
                                                "path",  "cobbles",  "platform", "dock",  "reeds"};

// How much of a hidden object the player sees: the share of its opaque
// pixels under opaque pixels of the foreground (a picture of the whole frame).
double covered_share(const Pixels& object, double x, double y, const Pixels& foreground);

// Every hidden object lies on a surface (its lowest pixels within the
// recorded surface's box), none of it under the bottom panel, and no more
// than `max_cover` of it behind the case's foreground; every body lies on
// ground; a foreground shows nothing over the bottom panel.
std::vector<std::string> check_placing(const Manifest& m, const std::filesystem::path& assets,
                                       double max_cover = 0.5);

}  // namespace content
