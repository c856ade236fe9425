// Checks of the clues the case screens show, against the record the content
// generator keeps of where it drew them (drawn.txt beside the manifest):
//
//   clue CASE "WHAT" R G B                 the case's clue and the colour the evidence shows it in
//   clue-pair CASE                         the case takes two clues together: the innocent carries
//                                          the clue's colour on one thing and its symbol on another
//   clue-evidence CASE "PICTURE" BOX SYM   the clue as the evidence shows it (the first), and
//                                          any copy of it (a photo of it on the case board)
//   clue-twin CASE "PICTURE" BOX SYM       its twin, on the culprit's picture
//   clue-decoy CASE "PICTURE" BOX SYM      a thing of its kind on the innocent suspect's picture
//
// BOX is where the thing is drawn and SYM where its symbol lies (a print's
// pattern is its symbol), each X0 Y0 X1 Y1 in the picture's pixels, rows
// from the top, X1 and Y1 past it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content_check.h"

namespace content {

struct Region {
  std::string picture;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Clue {
  struct Thing {
    Region box, symbol;
  };
  int case_no = 0;
  std::string what;
  int r = 0, g = 0, b = 0;
  bool pair = false;
  std::vector<Thing> evidence, twins, decoys;
};

// Reads one line of the record if it is a clue's (its words and the numbers
// among them); false if it is not a clue line or cannot be read.
bool read_clue_line(const std::vector<std::string>& words, const std::vector<double>& numbers,
                    std::map<int, Clue>& clues);

// How far apart two things look, each box scaled to one grid and compared
// cell by cell (so a print on a file card matches its larger twin): their
// whole boxes' colours on a coarse grid, their symbols' colours and their
// symbols' shapes (luminance less its mean, over its spread, whatever the
// colours) on a fine one; each a mean distance on the scale of RGB's.
struct Likeness {
  double whole = 0, symbol = 0, shape = 0;
  double apart() const { return std::max({whole, symbol, shape}); }
};
Likeness compare(const Pixels& a, const Clue::Thing& at_a, const Pixels& b, const Clue::Thing& at_b);

struct ClueBounds {
  double min_symbol = 24;    // pixels across the symbol: readable on a phone
  double twin_within = 30;   // a twin is this close to the evidence in every measure
  double decoy_beyond = 36;  // a decoy is this far from it in one measure at least
  double same_shape = 12;    // symbols this close in shape are the same symbol
};

// Every case has a clue on evidence of its own: its evidence and the
// culprit's twin of it look alike, in symbol and in colour; each thing the
// innocent suspect carries of its kind differs from it, so a clue moved to
// the innocent fails; a case that takes two clues gives the innocent the
// clue's colour on one thing and its symbol on another, so neither alone
// decides. `cases`: cases 1 to that many (the game's: as many as the
// manifest has sections).
std::vector<std::string> check_clues(const Manifest& m, const std::filesystem::path& assets, int cases,
                                     const ClueBounds& bounds = {});

}  // namespace content
