/*
 * Holds the record of where each case's clue was drawn against the pictures themselves, and turns
 * every breach of the clue rules into a line of text. read_clue_line gathers the record's lines
 * into one Clue per case number; check_clues takes the parsed record, decodes the pictures it
 * names and measures them in pairs through compare, with a case's first evidence as the reference
 * for its copies, twins and decoys. Measuring relies on the recorded regions, so a case gets that
 * far only once its pictures and regions have been checked. Problems accumulate rather than end
 * the run, but without the record nothing is examined.
 */
#include "clue_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/whole_number.h"
#include "scene_check.h"

namespace content {
namespace fs = std::filesystem;

namespace {

std::string fmt(double v) { return number_text(v, "%.1f"); }

std::optional<int> whole(double v, int lowest = std::numeric_limits<int>::min(),
                         int highest = std::numeric_limits<int>::max()) {
  return engine::whole_number(v, lowest, highest);
}

// A thing's look: its box scaled to a grid of cells, each the mean colour of
// its pixels as they show over a mid grey.
// The whole thing is looked at on a coarse grid (its colours), its symbol on
// a fine one (its shape: a print's ridges).
constexpr int grid = 12, fine = 32;
using Cells = std::vector<std::array<double, 3>>;
using Look = Cells;

// Cells divide the box in proportion, which makes boxes of different sizes comparable. A box 30
// pixels wide on 12 cells gives 2.5 pixels a cell: cell 0 takes columns 0 and 1, cell 1 takes
// columns 2 to 4.
Look look_of(const Pixels& p, const Region& r, int n = grid) {
  Look out(static_cast<size_t>(n) * n);
  const double w = r.x1 - r.x0, h = r.y1 - r.y0;
  for (int cy = 0; cy < n; ++cy) {
    for (int cx = 0; cx < n; ++cx) {
      const int x0 = r.x0 + static_cast<int>(std::floor(w * cx / n));
      // Every cell spans at least one pixel, even when the box is smaller than the grid. With 24
      // pixels on 32 cells, cell 0 would end at floor(0.75) = 0 and be empty; it is widened to
      // column 0, which cell 1 then reads as well.
      const int x1 = std::max(x0 + 1, r.x0 + static_cast<int>(std::floor(w * (cx + 1) / n)));
      const int y0 = r.y0 + static_cast<int>(std::floor(h * cy / n));
      const int y1 = std::max(y0 + 1, r.y0 + static_cast<int>(std::floor(h * (cy + 1) / n)));
      std::array<double, 3> sum{};
      long count = 0;
      // The clamps keep the reads inside the bitmap when a region reaches past its edge.
      for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
          const unsigned char* q = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
          // Alpha weighs the pixel against grey 128: at 255 the colour counts as it is, at 0 the
          // result is 128 whatever colour the pixel stores.
          for (int c = 0; c < 3; ++c) sum[c] += (q[c] * q[3] + 128.0 * (255 - q[3])) / 255.0;
          ++count;
        }
      }
      // A cell wholly outside the picture has no pixels and takes the same grey as a transparent
      // one.
      for (int c = 0; c < 3; ++c) out[static_cast<size_t>(cy) * n + cx][c] = count ? sum[c] / count : 128.0;
    }
  }
  return out;
}

// Mean distance of two looks over their cells; `round` keeps to the cells
// within the box's inscribed ellipse (a round or shield-shaped thing, whose
// corners show what it lies on).
double distance(const Look& a, const Look& b, bool round) {
  // Looks are square and both must come from the same grid size: the side is worked out from `a`
  // alone and then indexes `b` too.
  const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(a.size()))));
  double sum = 0;
  int n = 0;
  for (int cy = 0; cy < side; ++cy) {
    for (int cx = 0; cx < side; ++cx) {
      const double u = (cx + 0.5) / side * 2 - 1, v = (cy + 0.5) / side * 2 - 1;
      // u and v run from -1 to 1 across the box, so the inscribed ellipse is the unit circle; 0.9
      // stops a little inside it. On 12 cells the corner has u = v = -0.917, a sum of 1.68, and is
      // left out.
      if (round && u * u + v * v > 0.9) continue;
      const auto& p = a[static_cast<size_t>(cy) * side + cx];
      const auto& q = b[static_cast<size_t>(cy) * side + cx];
      sum += std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
      ++n;
    }
  }
  return n ? sum / n : 0;
}

// How far apart two symbols are in shape, whatever their colours: each
// look's luminance, less its mean and over its spread, compared cell by cell
// (the mean difference, times 50 to read on the scale of the colours').
double shape_distance(const Look& a, const Look& b) {
  auto shape = [](const Look& look) {
    std::vector<double> l(look.size());
    double mean = 0, spread = 0;
    for (size_t i = 0; i < l.size(); ++i) {
      l[i] = 0.299 * look[i][0] + 0.587 * look[i][1] + 0.114 * look[i][2];
      mean += l[i];
    }
    mean /= l.size();
    for (double v : l) spread += (v - mean) * (v - mean);
    // The floor of 8 keeps a nearly flat symbol from having its faint noise stretched into a
    // strong pattern, and avoids a division by zero when all cells are equal.
    spread = std::max(8.0, std::sqrt(spread / l.size()));
    for (double& v : l) v = (v - mean) / spread;
    return l;
  };
  const auto p = shape(a), q = shape(b);
  double sum = 0;
  for (size_t i = 0; i < p.size(); ++i) sum += std::fabs(p[i] - q[i]);
  // The sign of the contrast counts: a pattern half at +1 and half at -1 differs from its own
  // negative by 2 in each cell, which reads as 100.
  return 50 * sum / p.size();
}

// Share of a region's pixels drawn in (near) the clue's colour.
double colour_share(const Pixels& p, const Region& r, const Clue& clue) {
  long near = 0, all = 0;
  for (int y = std::max(0, r.y0); y < std::min(p.height, r.y1); ++y) {
    for (int x = std::max(0, r.x0); x < std::min(p.width, r.x1); ++x) {
      const unsigned char* q = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
      ++all;
      // Transparent pixels are already counted in the total, so empty space around a thing lowers
      // its share.
      if (q[3] < 128) continue;
      const double d = std::sqrt(double(q[0] - clue.r) * (q[0] - clue.r) + double(q[1] - clue.g) * (q[1] - clue.g) +
                                 double(q[2] - clue.b) * (q[2] - clue.b));
      near += d < 40;
    }
  }
  return all ? double(near) / all : 0.0;
}

std::string told(const Likeness& l) {
  return "apart in colour " + fmt(l.whole) + ", in the symbol's colour " + fmt(l.symbol) + ", in its shape " +
         fmt(l.shape);
}

bool inside(const Pixels& p, const Region& r) {
  // x1 and y1 lie one past the region, so they may equal the picture's size. An empty or reversed
  // region is refused too.
  return r.x0 >= 0 && r.y0 >= 0 && r.x1 <= p.width && r.y1 <= p.height && r.x1 > r.x0 && r.y1 > r.y0;
}

}  // namespace

bool read_clue_line(const std::vector<std::string>& w, const std::vector<double>& n, std::map<int, Clue>& clues) {
  if (w.empty() || n.empty()) return false;
  const auto c = whole(n[0], 0);
  if (!c) return false;
  // The words include the numbers: six words, of which the case and the three colour parts are the
  // four numbers. The map is touched only after all of them are accepted, so a refused line leaves
  // no half-filled clue.
  if (w[0] == "clue" && w.size() == 6 && n.size() == 4) {
    const auto r = whole(n[1], 0, 255), g = whole(n[2], 0, 255), b = whole(n[3], 0, 255);
    if (!r || !g || !b) return false;
    Clue& clue = clues[*c];
    clue.case_no = *c;
    clue.what = w[2];
    clue.r = *r, clue.g = *g, clue.b = *b;
    return true;
  }
  if (w[0] == "clue-pair" && w.size() == 2) {
    // Lines of one case may come in any order, as each creates the entry if needed. A case with
    // only this line keeps an empty `what`, which check_clues reports as having no clue.
    clues[*c].case_no = *c;
    clues[*c].pair = true;
    return true;
  }
  const bool evidence = w[0] == "clue-evidence", twin = w[0] == "clue-twin", decoy = w[0] == "clue-decoy";
  if (!(evidence || twin || decoy) || w.size() != 11 || n.size() != 9) return false;
  // The four corners of the box, then the four of the symbol; n[0] is the case number, hence the
  // shift by one.
  std::array<int, 8> v{};
  for (size_t i = 0; i < v.size(); ++i) {
    const auto x = whole(n[i + 1]);
    if (!x) return false;
    v[i] = *x;
  }
  Clue& clue = clues[*c];
  clue.case_no = *c;
  const Clue::Thing thing{{w[2], v[0], v[1], v[2], v[3]}, {w[2], v[4], v[5], v[6], v[7]}};
  (evidence ? clue.evidence : twin ? clue.twins : clue.decoys).push_back(thing);
  return true;
}

Likeness compare(const Pixels& a, const Clue::Thing& at_a, const Pixels& b, const Clue::Thing& at_b) {
  // The symbols' looks serve two measures, colour and shape, so they are built once. Only the
  // whole boxes are compared within the ellipse; a symbol counts out to its corners. The regions
  // are not checked here: the caller does that first.
  const Look sa = look_of(a, at_a.symbol, fine), sb = look_of(b, at_b.symbol, fine);
  return {distance(look_of(a, at_a.box), look_of(b, at_b.box), true), distance(sa, sb, false),
          shape_distance(sa, sb)};
}

std::vector<std::string> check_clues(const Manifest& m, const fs::path& assets, int case_count,
                                     const ClueBounds& bounds) {
  const auto text = read_file(assets / "drawn.txt");
  if (!text) return {"no drawn.txt beside the content: the generator keeps it"};
  const Drawn drawn = parse_drawn(*text);
  std::vector<std::string> problems = drawn.errors;
  // Each picture is decoded once, and a failure is remembered as an empty entry. Pointers handed
  // out stay valid while more pictures are added, since a std::map does not move its elements.
  std::map<std::string, std::optional<Pixels>> pictures;
  auto picture = [&](const std::string& name) -> const Pixels* {
    auto it = pictures.find(name);
    if (it == pictures.end()) it = pictures.emplace(name, decoded(pictures_dir(assets) / name)).first;
    return it->second ? &*it->second : nullptr;
  };
  // each case its own evidence: no picture shows the clue of two cases
  std::map<std::string, int> evidence_of;
  for (const auto& [c, clue] : drawn.clues) {
    for (const Clue::Thing& t : clue.evidence) {
      // The first case to name a picture owns it, and naming it again within that case is fine. If
      // cases 3 and 7 share one, the problem is reported for 7 and names 3.
      const auto [at, fresh] = evidence_of.emplace(t.box.picture, c);
      if (!fresh && at->second != c)
        problems.push_back("case " + std::to_string(c) + ": " + in_quotes(t.box.picture) + " shows the evidence of case " +
                           std::to_string(at->second) + " too");
    }
  }
  for (int c = 1; c <= case_count; ++c) {
    const auto it = drawn.clues.find(c);
    const std::string who = "case " + std::to_string(c) + ": ";
    if (it == drawn.clues.end() || it->second.what.empty()) {
      problems.push_back(who + "has no clue");
      continue;
    }
    const Clue& clue = it->second;
    if (clue.evidence.empty()) problems.push_back(who + "the evidence shows no " + clue.what);
    if (clue.twins.empty()) problems.push_back(who + "the culprit carries no twin of the " + clue.what);
    if (clue.decoys.empty()) problems.push_back(who + "the innocent carries nothing of the " + clue.what + "'s kind");
    // every thing recorded where it can be seen, its symbol large enough to read
    bool readable = true;
    // Only a missing picture or a region outside it rules out measuring. An unlisted picture or a
    // symbol that is too small is reported, yet the case is still compared.
    for (const auto* things : {&clue.evidence, &clue.twins, &clue.decoys}) {
      for (const Clue::Thing& t : *things) {
        const std::string where = who + in_quotes(t.box.picture);
        const Pixels* p = picture(t.box.picture);
        if (!m.picture(t.box.picture)) problems.push_back(where + " is not a listed picture");
        if (!p) {
          problems.push_back(where + " is missing");
          readable = false;
        } else if (!inside(*p, t.box) || !inside(*p, t.symbol)) {
          problems.push_back(where + ": the clue's place lies outside the picture");
          readable = false;
        } else if (std::min(t.symbol.x1 - t.symbol.x0, t.symbol.y1 - t.symbol.y0) < bounds.min_symbol) {
          problems.push_back(where + ": the symbol is " +
                             std::to_string(std::min(t.symbol.x1 - t.symbol.x0, t.symbol.y1 - t.symbol.y0)) +
                             " px across, too small to read on a phone");
        }
      }
    }
    // Everything below dereferences picture() and takes the first evidence, so this line must come
    // before it. Missing twins or decoys do not stop the case; their loops simply run zero times.
    if (!readable || clue.evidence.empty()) continue;
    const Clue::Thing& shown = clue.evidence.front();
    const Pixels& evidence = *picture(shown.box.picture);
    // The share is taken over the whole box: one of 50 by 50 pixels needs 200 of its 2500 near the
    // clue's colour. The same share decides below whether an innocent's thing has that colour.
    if (colour_share(evidence, shown.box, clue) < 0.08)
      problems.push_back(who + "the " + clue.what + " on " + in_quotes(shown.box.picture) + " is not in its colour");
    // a copy of the evidence elsewhere (a photo of it on the case board) is the same clue
    for (size_t i = 1; i < clue.evidence.size(); ++i) {
      const Clue::Thing& copy = clue.evidence[i];
      const Likeness l = compare(evidence, shown, *picture(copy.box.picture), copy);
      // apart() is the largest of the three measures, so one poor measure is enough to fail: 12,
      // 28 and 31 give 31, beyond the default 30.
      if (l.apart() > bounds.twin_within)
        problems.push_back(who + "the " + clue.what + " on " + in_quotes(copy.box.picture) + " is not the one on " +
                           in_quotes(shown.box.picture) + " (" + told(l) + ")");
    }
    for (const Clue::Thing& t : clue.twins) {
      for (const Clue::Thing& d : clue.decoys) {
        if (d.box.picture == t.box.picture)
          problems.push_back(who + in_quotes(t.box.picture) + " carries both the twin and a decoy");
      }
      const Likeness l = compare(evidence, shown, *picture(t.box.picture), t);
      if (l.apart() > bounds.twin_within)
        problems.push_back(who + "the culprit's " + clue.what + " on " + in_quotes(t.box.picture) +
                           " does not match the evidence (" + told(l) + ")");
    }
    // Gathered over all decoys, so one may supply the colour and another the symbol. With no
    // decoys both stay false, and a paired clue gets both messages below as well.
    bool colour_on_innocent = false, symbol_on_innocent = false;
    for (const Clue::Thing& d : clue.decoys) {
      const Pixels& p = *picture(d.box.picture);
      const Likeness l = compare(evidence, shown, p, d);
      // Here the largest measure has to be big enough, so a single clear difference will do. With
      // the default bounds, a result from 30 to 36 is too far for a twin and too near for a decoy,
      // which leaves a margin between them.
      if (l.apart() < bounds.decoy_beyond)
        problems.push_back(who + "the innocent's thing on " + in_quotes(d.box.picture) + " matches the evidence's " +
                           clue.what + " (" + told(l) + ")");
      colour_on_innocent |= colour_share(p, d.box, clue) >= 0.08;
      // Shape ignores colour, so a decoy can share the symbol and still pass as different: 50 and
      // 45 in the colours with 8 in shape is 50 apart, yet sets this flag.
      symbol_on_innocent |= l.shape <= bounds.same_shape;
    }
    if (clue.pair && !colour_on_innocent)
      problems.push_back(who + "takes two clues, but the innocent carries nothing of the " + clue.what +
                         "'s colour: the colour alone decides");
    if (clue.pair && !symbol_on_innocent)
      problems.push_back(who + "takes two clues, but the innocent carries nothing of the " + clue.what +
                         "'s symbol: the symbol alone decides");
  }
  return problems;
}

}  // namespace content
