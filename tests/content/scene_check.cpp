/*
 * Checks how hidden objects sit in their scenes, from the picture files and the generator's record
 * in drawn.txt. parse_drawn turns that text into a Drawn, and its errors become the first problems
 * of both checks. check_hiding compares an object with the ground and decoys near it through
 * measure_hiding; check_placing looks at what lies under it, the bottom panel and, through
 * covered_share, the foreground. Nothing is shared between calls: each check reads the files again
 * and returns its problems as text. Recorded positions are box centres with y going up, while
 * picture rows run down, so the code flips y wherever the two meet.
 */
#include "scene_check.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "engine/whole_number.h"

namespace content {
namespace fs = std::filesystem;

namespace {

std::string fmt(double v) { return number_text(v, "%.2f"); }

// The whole word must be used up, so "12px" and an empty word are refused. strtod also takes "nan"
// and "1e10", so a caller that needs a whole number must check the range itself.
bool number(const std::string& w, double& out) {
  char* end = nullptr;
  out = std::strtod(w.c_str(), &end);
  return !w.empty() && end == w.c_str() + w.size();
}

double luminance(const unsigned char* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

}  // namespace

Drawn parse_drawn(std::string_view text) {
  Drawn out;
  int line_no = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a newline runs to the end of the text; pos then steps past the end and
    // the loop stops.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    std::vector<std::string> w;
    const std::string where = "drawn.txt line " + std::to_string(line_no) + ": ";
    if (!split_words(line, w)) {
      out.errors.push_back(where + "unclosed quote");
      continue;
    }
    if (w.empty()) continue;
    // Collects the numeric words after the first, in order, so n[0] is the case: hidden 1 "a.png"
    // 200 150 "yard.png" gives {1, 200, 150}. The size tests below therefore also refuse a line
    // with a word where a number belongs.
    std::vector<double> n;
    bool ok = true;
    for (size_t i = 1; i < w.size(); ++i) {
      double v = 0;
      if (number(w[i], v)) n.push_back(v);
    }
    double case_no = 0;
    // A double can hold what an int cannot, so 3e9, nan or -1 must be turned away before the value
    // becomes an int. A line of one word has no case and fails the same way.
    const auto case_of_line = w.size() >= 2 && number(w[1], case_no)
                                  ? engine::whole_number(case_no, 0, std::numeric_limits<int>::max())
                                  : std::nullopt;
    ok = case_of_line.has_value();
    const int c = case_of_line.value_or(0);
    if (ok && w[0] == "hidden" && w.size() == 6 && n.size() == 3) {
      out.hidden.push_back({c, w[2], w[5], n[1], n[2]});
    } else if (ok && w[0] == "body" && w.size() == 6 && n.size() == 3) {
      out.bodies.push_back({c, w[2], w[5], n[1], n[2]});
    } else if (ok && w[0] == "support" && w.size() == 8 && n.size() == 5) {
      // Supports are keyed by case and object, and foregrounds by case, so a later line replaces
      // an earlier one; decoys add up.
      out.supports[{c, w[2]}] = {w[3], n[1], n[2], n[3], n[4]};
    } else if (ok && w[0] == "foreground" && w.size() == 3 && n.size() == 1) {
      out.foregrounds[c] = w[2];
    } else if (ok && w[0] == "decoy" && w.size() == 6 && n.size() == 4) {
      out.decoys[c].push_back({w[2], n[1], n[2], n[3]});
    } else if (ok && read_clue_line(w, n, out.clues)) {
    } else {
      // Unknown words, wrong counts, bad cases and clue lines that read_clue_line refuses end
      // here, and reading goes on with the next line.
      out.errors.push_back(where + "cannot read \"" + std::string(line) + "\"");
    }
  }
  return out;
}

// Compares the object's visible pixels with a ring of scene around its box, then its size with
// decoys of the same name. It returns early, with the remaining measures untouched, when no opaque
// pixel falls inside the scene or the ring is empty.
Hiding measure_hiding(const Pixels& scene, const Pixels& object, const std::string& name, double x, double y,
                      const std::vector<Drawn::Decoy>& decoys) {
  Hiding h;
  // the object's box in the scene's pixels, rows from the top
  const int left = static_cast<int>(std::lround(x - object.width / 2.0));
  // Flips y: in a scene 300 high, a 40 px object centred at y 150 starts at row 300 - 150 - 20 =
  // 130.
  const int top = static_cast<int>(std::lround(scene.height - y - object.height / 2.0));
  // the object as it shows over the scene: its opaque pixels
  double sum = 0, sum2 = 0, r = 0, g = 0, b = 0;
  long count = 0;
  // The bounds start inside out so that the first visible pixel sets all four. They give the drawn
  // size, without the box's transparent edge.
  int ox0 = object.width, oy0 = object.height, ox1 = -1, oy1 = -1;
  for (int j = 0; j < object.height; ++j) {
    for (int i = 0; i < object.width; ++i) {
      if (object.alpha(i, j) < 128) continue;
      const int sx = left + i, sy = top + j;
      if (sx < 0 || sy < 0 || sx >= scene.width || sy >= scene.height) continue;
      // as the player sees it: the object over the scene, by its opacity
      const unsigned char* o = &object.rgba[(static_cast<size_t>(j) * object.width + i) * 4];
      const unsigned char* under = &scene.rgba[(static_cast<size_t>(sy) * scene.width + sx) * 4];
      unsigned char p[3];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>((o[c] * o[3] + under[c] * (255 - o[3])) / 255);
      const double l = luminance(p);
      sum += l, sum2 += l * l, r += p[0], g += p[1], b += p[2];
      ++count;
      ox0 = std::min(ox0, i), oy0 = std::min(oy0, j), ox1 = std::max(ox1, i), oy1 = std::max(oy1, j);
    }
  }
  if (count == 0) return h;
  const double lum = sum / count;
  // Standard deviation of the brightness. Rounding can take the variance of a flat object just
  // below zero, and the root would then be NaN, which passes the min_detail test unnoticed.
  h.detail = std::sqrt(std::max(0.0, sum2 / count - lum * lum));
  r /= count, g /= count, b /= count;

  // the ground around the box: a margin of half the box on every side
  const int mx = object.width / 2, my = object.height / 2;
  std::vector<double> ring;
  double rr = 0, rg = 0, rb = 0;
  // The margins are cut at the scene's edges. Away from them a 40 px box gives an 80 x 80 area
  // less the box itself, 4800 pixels.
  for (int sy = std::max(0, top - my); sy < std::min(scene.height, top + object.height + my); ++sy) {
    for (int sx = std::max(0, left - mx); sx < std::min(scene.width, left + object.width + mx); ++sx) {
      // The whole box is left out, its transparent corners too.
      if (sx >= left && sx < left + object.width && sy >= top && sy < top + object.height) continue;
      const unsigned char* p = &scene.rgba[(static_cast<size_t>(sy) * scene.width + sx) * 4];
      ring.push_back(luminance(p));
      rr += p[0], rg += p[1], rb += p[2];
    }
  }
  if (ring.empty()) return h;
  const double n = static_cast<double>(ring.size());
  double ring_lum = 0;
  long darker = 0;
  for (double l : ring) ring_lum += l, darker += l < lum;
  ring_lum /= n;
  h.lum_gap = std::fabs(lum - ring_lum);
  // Distance between the mean colours; it catches a change of hue that leaves the brightness the
  // same.
  h.colour_gap = std::sqrt((r - rr / n) * (r - rr / n) + (g - rg / n) * (g - rg / n) + (b - rb / n) * (b - rb / n));
  h.brighter = darker / n;

  // its size against the decoys near it
  const double side = std::max(ox1 - ox0 + 1, oy1 - oy0 + 1);
  std::vector<double> sides;
  for (const Drawn::Decoy& d : decoys) {
    // Decoys of other objects count as company within 220 px, but only those of the same name set
    // the expected size.
    if (std::hypot(d.x - x, d.y - y) > 220) continue;
    ++h.decoys;
    if (d.object == name) sides.push_back(d.side);
  }
  if (!sides.empty()) {
    std::sort(sides.begin(), sides.end());
    // Median of the sorted sides, the upper middle one for an even count. A disc 28 px across
    // among decoys of 26 gives about 1.08.
    h.size_ratio = side / sides[sides.size() / 2];
  }
  return h;
}

std::vector<std::string> check_hiding(const Manifest& m, const fs::path& assets, const HidingBounds& bounds) {
  std::vector<std::string> problems;
  const auto text = read_file(assets / "drawn.txt");
  if (!text) return {"no drawn.txt beside the content: the generator keeps it"};
  const Drawn drawn = parse_drawn(*text);
  problems = drawn.errors;
  std::set<int> cases;
  std::map<std::string, Pixels> scenes;
  for (const Drawn::Hidden& hidden : drawn.hidden) {
    // Noted before the steps that can skip the object, so a missing picture does not also report
    // the case as having no hidden objects.
    cases.insert(hidden.case_no);
    const std::string who = "case " + std::to_string(hidden.case_no) + " " + in_quotes(hidden.object) + ": ";
    // the record and the layout agree on where the object lies
    bool placed = false;
    for (const Group& g : m.groups) {
      if (g.name != "case" + std::to_string(hidden.case_no) + "-search") continue;
      for (const Item& item : g.items) {
        placed |= item.name == hidden.object && std::fabs(item.x - hidden.x) < 1 && std::fabs(item.y - hidden.y) < 1;
      }
    }
    if (!placed) problems.push_back(who + "is not placed there in the layout");
    // Scenes are decoded once and kept for later objects. A missing one is not kept, so each
    // object in it reports the problem.
    if (!scenes.count(hidden.scene)) {
      auto scene = decoded(pictures_dir(assets) / hidden.scene);
      if (!scene) {
        problems.push_back(who + "its scene " + in_quotes(hidden.scene) + " is missing");
        continue;
      }
      scenes[hidden.scene] = std::move(*scene);
    }
    const auto object = decoded(pictures_dir(assets) / hidden.object);
    if (!object) {
      problems.push_back(who + "is missing");
      continue;
    }
    const auto found = drawn.decoys.find(hidden.case_no);
    const Hiding h = measure_hiding(scenes[hidden.scene], *object, hidden.object, hidden.x, hidden.y,
                                    found == drawn.decoys.end() ? std::vector<Drawn::Decoy>{} : found->second);
    if (h.lum_gap > bounds.max_lum_gap)
      problems.push_back(who + "stands out in brightness from the ground around it: " + fmt(h.lum_gap));
    if (h.colour_gap > bounds.max_colour_gap)
      problems.push_back(who + "stands out in colour from the ground around it: " + fmt(h.colour_gap));
    // Both limits must be passed: on flat ground of 100, an object of 101 is brighter than the
    // whole ring, yet the gap is only 1.
    if (h.brighter > bounds.max_brighter && h.lum_gap > bounds.bright_gap)
      problems.push_back(who + "is brighter than nearly all around it: " + fmt(h.brighter));
    if (h.detail < bounds.min_detail) problems.push_back(who + "shows no shape of its own: " + fmt(h.detail));
    if (h.decoys < bounds.min_decoys)
      problems.push_back(who + "has " + std::to_string(h.decoys) + " decoys near it");
    // Zero means no decoy of this name lay within reach, so there is no ratio to judge.
    if (h.size_ratio == 0)
      problems.push_back(who + "has no decoys of its own");
    else if (h.size_ratio < bounds.min_size_ratio || h.size_ratio > bounds.max_size_ratio)
      problems.push_back(who + "is not the size of the decoys near it: " + fmt(h.size_ratio) + " times theirs");
  }
  for (int c : m.cases) {
    if (!cases.count(c)) problems.push_back("case " + std::to_string(c) + " has no hidden objects recorded");
  }
  return problems;
}

// Share of the object's opaque pixels that lie behind opaque foreground. Pixels beyond the
// foreground's edges count as uncovered, and an object with no opaque pixel gives 0. The
// foreground's height is used to flip y, so it must be on the scene's scale.
double covered_share(const Pixels& object, double x, double y, const Pixels& foreground) {
  const int left = static_cast<int>(std::lround(x - object.width / 2.0));
  const int top = static_cast<int>(std::lround(foreground.height - y - object.height / 2.0));
  long seen = 0, covered = 0;
  for (int j = 0; j < object.height; ++j) {
    for (int i = 0; i < object.width; ++i) {
      if (object.alpha(i, j) < 128) continue;
      const int fx = left + i, fy = top + j;
      ++seen;
      covered += fx >= 0 && fy >= 0 && fx < foreground.width && fy < foreground.height &&
                 foreground.alpha(fx, fy) >= 128;
    }
  }
  return seen ? double(covered) / seen : 0.0;
}

std::vector<std::string> check_placing(const Manifest& m, const fs::path& assets, double max_cover) {
  const auto text = read_file(assets / "drawn.txt");
  if (!text) return {"no drawn.txt beside the content: the generator keeps it"};
  const Drawn drawn = parse_drawn(*text);
  std::vector<std::string> problems = drawn.errors;
  const Picture* panel = m.picture("Panel.png");
  // the bottom panel stands on the frame's foot
  const int panel_top = panel ? panel->height : 0;
  const auto listed = [](auto& names, std::string_view kind) {
    return std::find(std::begin(names), std::end(names), kind) != std::end(names);
  };
  // A foreground that fails to decode still leaves an empty entry here, so the lookup further down
  // must test both the entry and its picture.
  std::map<int, std::optional<Pixels>> fronts;
  for (const auto& [c, picture] : drawn.foregrounds) {
    const std::string who = "case " + std::to_string(c) + " foreground " + in_quotes(picture) + ": ";
    auto& front = fronts[c];
    front = decoded(pictures_dir(assets) / picture);
    if (!m.picture(picture)) problems.push_back(who + "is not a listed picture");
    if (!front) {
      problems.push_back(who + "is missing");
      continue;
    }
    long over_panel = 0;
    // Only the rows level with the panel are read: 280 to 299 for a picture 300 high and a panel
    // of 20. Even a faint pixel counts.
    for (int y = std::max(0, front->height - panel_top); y < front->height; ++y)
      for (int x = 0; x < front->width; ++x) over_panel += front->alpha(x, y) > 0;
    if (over_panel) problems.push_back(who + std::to_string(over_panel) + " pixels of it show over the bottom panel");
  }
  for (const Drawn::Hidden& hidden : drawn.hidden) {
    const std::string who = "case " + std::to_string(hidden.case_no) + " " + in_quotes(hidden.object) + ": ";
    const auto object = decoded(pictures_dir(assets) / hidden.object);
    if (!object) continue;  // the hiding check says so
    // its lowest opaque row and the middle of it, and what lies under the panel
    int foot_row = -1;
    long under_panel = 0;
    double foot_x = 0;
    for (int j = 0; j < object->height; ++j) {
      int first = -1, last = -1;
      for (int i = 0; i < object->width; ++i) {
        if (object->alpha(i, j) < 128) continue;
        if (first < 0) first = i;
        last = i;
        // Row j's height above the frame's foot. For a 40 px box centred at y 25 that is 45 - j,
        // so with the panel's top at 20 rows from 26 down are under it.
        if (hidden.y + object->height / 2.0 - j < panel_top) ++under_panel;
      }
      // Later rows overwrite earlier ones, so the lowest opaque row stays. Its middle is taken
      // between the outermost pixels, even across a gap.
      if (first >= 0) foot_row = j, foot_x = (first + last) / 2.0;
    }
    if (under_panel) problems.push_back(who + std::to_string(under_panel) + " pixels of it lie under the bottom panel");
    const auto support = drawn.supports.find({hidden.case_no, hidden.object});
    if (support == drawn.supports.end()) {
      problems.push_back(who + "nothing is recorded under it");
    } else if (foot_row >= 0) {
      const Drawn::Support& s = support->second;
      if (listed(kNotSurfaces, s.kind)) problems.push_back(who + "lies on " + s.kind + ", which holds nothing");
      const double fx = hidden.x - object->width / 2.0 + foot_x;
      // Back to layout coordinates: a 40 px box centred at y 200 with its foot in row 29 stands at
      // 200 + 20 - 29 = 191.
      const double fy = hidden.y + object->height / 2.0 - foot_row;
      // Pixels the foot may lie outside the recorded rectangle on any side.
      constexpr double slack = 6;
      if (fx < s.x0 - slack || fx > s.x1 + slack || fy < s.y0 - slack || fy > s.y1 + slack)
        problems.push_back(who + "its foot (" + fmt(fx) + ", " + fmt(fy) + ") is not on the " + s.kind + " recorded under it");
    }
    const auto front = fronts.find(hidden.case_no);
    if (front != fronts.end() && front->second) {
      const double share = covered_share(*object, hidden.x, hidden.y, *front->second);
      if (share > max_cover) problems.push_back(who + "is hidden behind the foreground: " + fmt(share) + " of it covered");
    }
  }
  // Bodies are judged by the record alone: the kind of support must be a ground, and neither
  // picture nor position is examined.
  for (const Drawn::Hidden& body : drawn.bodies) {
    const std::string who = "case " + std::to_string(body.case_no) + " body " + in_quotes(body.object) + ": ";
    const auto support = drawn.supports.find({body.case_no, body.object});
    if (support == drawn.supports.end()) problems.push_back(who + "nothing is recorded under it");
    else if (!listed(kGrounds, support->second.kind))
      problems.push_back(who + "lies on " + support->second.kind + ", not on the ground");
  }
  return problems;
}

}  // namespace content
