// The game's content against its manifest, and the check itself on a small
// faulty fixture.
#include "content_check.h"
#include "scene_check.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using content::Manifest;

namespace {

const fs::path kAssets = DETECTIVE_ASSETS_DIR;

void report(const std::vector<std::string>& problems) {
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

class Content : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto text = content::read_file(kAssets / "manifest.txt");
    found_ = text.has_value();
    if (found_) manifest_ = content::parse_manifest(*text);
  }
  void SetUp() override { ASSERT_TRUE(found_) << "no manifest.txt in " << kAssets; }

  static bool found_;
  static Manifest manifest_;
};
bool Content::found_ = false;
Manifest Content::manifest_;

TEST_F(Content, ManifestReadsCleanly) {
  report(manifest_.errors);
  EXPECT_FALSE(manifest_.pictures.empty());
  EXPECT_FALSE(manifest_.sounds.empty());
  EXPECT_FALSE(manifest_.particles.empty());
  EXPECT_FALSE(manifest_.fonts.empty());
  EXPECT_FALSE(manifest_.groups.empty());
  EXPECT_FALSE(manifest_.cases.empty());  // level selection's test ties them to the card table
}

TEST_F(Content, EveryPictureIsThereAndHasItsSize) { report(content::check_pictures(manifest_, kAssets)); }

TEST_F(Content, EverySoundIsPlayableAudio) { report(content::check_sounds(manifest_, kAssets)); }

TEST_F(Content, ParticleFilesAreEmitterDescriptions) { report(content::check_particles(manifest_, kAssets)); }

TEST_F(Content, FontIsThere) { report(content::check_fonts(manifest_, kAssets)); }

TEST_F(Content, NothingTouchableOverlapsOnAnyScreen) { report(content::check_layout(manifest_, kAssets)); }

TEST_F(Content, TheCreditsSayWhatEveryFileIsMadeFrom) { report(content::check_credits(manifest_, kAssets)); }

// Level selection draws the fox at (506, 506) over the card slot (509, 530),
// where a locked card's badge stands: the badge must show well around it.
TEST_F(Content, TheLockBadgeShowsAroundTheFoxDrawnOverIt) {
  const auto lock = content::decoded(content::pictures_dir(kAssets) / "lock.png");
  const auto fox = content::decoded(content::pictures_dir(kAssets) / "Fox.png");
  ASSERT_TRUE(lock && fox);
  EXPECT_GT(lock->width, fox->width);
  EXPECT_GT(lock->height, fox->height);
  // Design pixels, rows from the top: the badge's left/top corner and the fox's.
  const int lock_x = 509 - lock->width / 2, lock_y = (768 - 530) - lock->height / 2;
  const int fox_x = 506 - fox->width / 2, fox_y = (768 - 506) - fox->height / 2;
  long badge = 0, shown = 0;
  int left = lock->width, right = -1, top = lock->height, bottom = -1;
  for (int y = 0; y < lock->height; ++y) {
    for (int x = 0; x < lock->width; ++x) {
      if (lock->alpha(x, y) < 128) continue;
      ++badge;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      const int fx = lock_x + x - fox_x, fy = lock_y + y - fox_y;
      const bool under_fox = fx >= 0 && fy >= 0 && fx < fox->width && fy < fox->height && fox->alpha(fx, fy) >= 128;
      shown += !under_fox;
    }
  }
  ASSERT_GT(badge, 0) << "the badge draws nothing";
  EXPECT_GT(right - left + 1, fox->width) << "what the badge draws is wider than the fox";
  EXPECT_GT(bottom - top + 1, fox->height) << "what the badge draws is taller than the fox";
  EXPECT_GT(shown * 2, badge) << "most of the badge shows around the fox: " << shown << " of " << badge;
}

// The jail stands over the culprit and the verdict panels pulse around the
// stamp: what is under them must show through.
TEST_F(Content, TheJailAndTheVerdictPanelsAreSeeThrough) {
  const struct {
    const char* name;
    double clear;  // at least this share of the picture lets what is under it show
  } cases[] = {{"Jail.png", 0.4}, {"Right_Panel.png", 0.6}, {"Rong_Panel.png", 0.6}};
  for (const auto& c : cases) {
    const auto p = content::decoded(content::pictures_dir(kAssets) / c.name);
    ASSERT_TRUE(p) << c.name;
    long clear = 0;
    for (int y = 0; y < p->height; ++y)
      for (int x = 0; x < p->width; ++x) clear += p->alpha(x, y) < 64;
    EXPECT_GE(clear, c.clear * p->width * p->height) << c.name;
    EXPECT_LT(p->alpha(p->width / 2, p->height / 2 - 20), 64) << c.name << ": its middle is see-through";
  }
}

// The hint's sparkle is an effect of a few seconds: it must not glitter on
// over the case screen and the banners.
TEST_F(Content, TheHintSparkleEndsByItself) {
  const auto text = content::read_file(content::particles_dir(kAssets) / "sparkles.plist");
  ASSERT_TRUE(text);
  const size_t key = text->find("<key>duration</key>");
  ASSERT_NE(key, std::string::npos);
  const size_t open = text->find('>', text->find('<', key + 19));
  const double duration = std::stod(text->substr(open + 1));
  EXPECT_GT(duration, 0.0);
  EXPECT_LE(duration, 10.0);
}

// Every hidden object of the 17 cases lies among decoys of its size, in the
// light of its scene: no louder than the ground around it.
TEST_F(Content, EveryHiddenObjectTakesALookToFind) { report(content::check_hiding(manifest_, kAssets)); }

// Each hidden object lies on a floor, a shelf or a table of its scene, in
// full view of the panel, and at most half of it behind what stands in front.
TEST_F(Content, EveryHiddenObjectLiesOnASurfaceInView) { report(content::check_placing(manifest_, kAssets)); }

// Each case's verdict takes a comparison: the culprit's twin of the clue
// matches the evidence, what the innocent carries of its kind does not.
TEST_F(Content, EveryCaseHasAClueOnItsEvidenceAndCulpritOnly) {
  report(content::check_clues(manifest_, kAssets, static_cast<int>(manifest_.cases.size())));
}

// ---------------------------------------------------------------- the check itself

class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            (std::string("content-check-") + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_ / "pictures");
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

  void write_picture(const std::string& name, int w, int h) const {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3, 200);
    ASSERT_NE(stbi_write_png((path_ / "pictures" / name).c_str(), w, h, 3, pixels.data(), w * 3), 0);
  }
  // A picture whose pixel (x, y), rows from the top, is colour_at(x, y) (RGBA).
  template <class ColourAt>
  void draw_picture(const std::string& name, int w, int h, ColourAt colour_at) const {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::array<unsigned char, 4> c = colour_at(x, y);
        std::copy(c.begin(), c.end(), px.begin() + (static_cast<size_t>(y) * w + x) * 4);
      }
    ASSERT_NE(stbi_write_png((path_ / "pictures" / name).c_str(), w, h, 4, px.data(), w * 4), 0);
  }

 private:
  fs::path path_;
};

bool says(const std::vector<std::string>& problems, const std::string& a, const std::string& b) {
  for (const std::string& p : problems) {
    if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
  }
  return false;
}

std::string all(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += p + "\n";
  return out;
}

TEST(ContentCheck, CatchesWrongSizesMissingFilesAndOverlaps) {
  TempFolder dir;
  dir.write_picture("wide.png", 12, 10);  // listed as 10 x 10
  dir.write_picture("square.png", 10, 10);
  dir.write_picture("far.png", 10, 10);
  const Manifest m = content::parse_manifest(R"(
# a screen whose artwork came out wrong
picture "wide.png"   10 10
picture "square.png" 10 10
picture "far.png"    10 10
picture "lost.png"    8  8

group board
place "wide.png"   0 0      # as listed it would only touch square.png; its file is 2 px wider
place "square.png" 10 0
place "far.png"    100 0    # clear of everything
label "HINT : "    15 0 4 4 # over the edge of square.png

group row
place "far.png"    0 0
keepout "bar"      0 -10 100 12
label "2"          30 -10 4 4   # labels may stand in the bar
)");
  ASSERT_TRUE(m.errors.empty()) << all(m.errors);

  const auto pictures = content::check_pictures(m, dir.path());
  EXPECT_EQ(pictures.size(), 2u) << all(pictures);
  EXPECT_TRUE(says(pictures, "\"wide.png\"", "12 x 10")) << all(pictures);
  EXPECT_TRUE(says(pictures, "\"lost.png\"", "missing")) << all(pictures);

  const auto layout = content::check_layout(m, dir.path());
  EXPECT_EQ(layout.size(), 3u) << all(layout);
  EXPECT_TRUE(says(layout, "board: \"wide.png\" 12x10", "overlaps \"square.png\"")) << all(layout);
  EXPECT_TRUE(says(layout, "board: \"square.png\"", "overlaps label \"HINT : \"")) << all(layout);
  EXPECT_TRUE(says(layout, "row: \"far.png\"", "reaches into keepout \"bar\"")) << all(layout);
}

TEST(ContentCheck, CreditsMustNameEveryListedFileAndNothingElse) {
  TempFolder dir;
  const Manifest m = content::parse_manifest(
      "picture \"a.png\" 4 4\npicture \"b.png\" 4 4\nsound \"c.wav\" 1 click\n");
  std::ofstream(dir.path() / "CREDITS.md") << "# Credits\n\n## Sources\n\n| source | package |\n|---|---|\n"
                                              "| font | fonts-dejavu-core |\n\n## Files\n\n"
                                              "| file | made from |\n|---|---|\n"
                                              "| `pictures/a.png` | emoji key |\n"
                                              "| `pictures/gone.png` | drawn by hand |\n"
                                              "| `sounds/c.wav` |  |\n";
  const auto problems = content::check_credits(m, dir.path());
  EXPECT_TRUE(says(problems, "\"pictures/b.png\"", "made from")) << all(problems);
  EXPECT_TRUE(says(problems, "\"pictures/a.png\"", "no emoji set")) << all(problems);
  EXPECT_TRUE(says(problems, "\"pictures/gone.png\"", "does not list")) << all(problems);
  EXPECT_TRUE(says(problems, "without its sources", "c.wav")) << all(problems);
}

TEST(ContentCheck, ReportsManifestLinesItCannotRead) {
  const Manifest m = content::parse_manifest(
      "picture \"a.png\" 10\n"        // no height
      "place \"a.png\" 1 2\n"         // outside a group
      "sprite \"b.png\" 3 3\n"        // no such entry
      "picture \"c.png\" 4 4 # fine\n"
      "picture \"c.png\" 4 4\n"      // twice
      "section \"sounds\"\n"
      "case 1   # the first case's section\n"
      "case 3\n"                      // not the next
      "case 2\n"
      "case two\n");                  // no number
  EXPECT_EQ(m.errors.size(), 6u) << all(m.errors);
  EXPECT_TRUE(says(m.errors, "line 1", "picture")) << all(m.errors);
  EXPECT_TRUE(says(m.errors, "line 2", "outside a group")) << all(m.errors);
  EXPECT_TRUE(says(m.errors, "line 3", "sprite")) << all(m.errors);
  EXPECT_TRUE(says(m.errors, "line 5", "twice")) << all(m.errors);
  EXPECT_TRUE(says(m.errors, "line 8", "in order")) << all(m.errors);
  EXPECT_TRUE(says(m.errors, "line 10", "case wants N")) << all(m.errors);
  ASSERT_EQ(m.pictures.size(), 1u);
  EXPECT_EQ(m.pictures[0].name, "c.png");
  EXPECT_EQ(m.cases, (std::vector<int>{1, 2}));
}

// A grey yard with four decoys around a spot; the object lying there is
// either one more grey thing of their size or a loud one.
TEST(ContentCheck, ALoudHiddenObjectFailsTheHidingCheck) {
  TempFolder dir;
  auto write = [&](const std::string& name, int w, int h, auto colour_at) { dir.draw_picture(name, w, h, colour_at); };
  // the yard: grey with darker stripes, so the ground has some detail
  write("yard.png", 400, 300, [](int x, int) {
    const unsigned char v = x % 10 < 5 ? 110 : 90;
    return std::array<unsigned char, 4>{v, v, v, 255};
  });
  // a quiet object: a grey disc 28 px across with a darker rim, in a 40 px box
  write("quiet.png", 40, 40, [](int x, int y) {
    const double d = std::hypot(x - 19.5, y - 19.5);
    const unsigned char v = d < 10 ? 115 : 85;
    return std::array<unsigned char, 4>{v, v, v, static_cast<unsigned char>(d < 14 ? 255 : 0)};
  });
  // a loud one: bright yellow and filling its box, twice the decoys' size
  write("loud.png", 40, 40, [](int x, int) {
    return std::array<unsigned char, 4>{255, 240, static_cast<unsigned char>(x % 8 < 4 ? 40 : 0), 255};
  });
  std::string record;
  for (const char* object : {"quiet.png", "loud.png"}) {
    record += std::string("hidden 1 \"") + object + "\" 200 150 \"yard.png\"\n";
    for (const char* at : {"140 150", "260 150", "200 90", "200 210"})
      record += std::string("decoy 1 \"") + object + "\" " + at + " 26\n";
  }
  std::ofstream(dir.path() / "drawn.txt") << record;
  const Manifest m = content::parse_manifest(
      "case 1\npicture \"yard.png\" 400 300\npicture \"quiet.png\" 40 40\npicture \"loud.png\" 40 40\n"
      "group case1-search\nplace \"quiet.png\" 200 150\nplace \"loud.png\" 200 150\ncase 2\n");
  const auto problems = content::check_hiding(m, dir.path());
  EXPECT_FALSE(says(problems, "\"quiet.png\"", "")) << all(problems);
  EXPECT_TRUE(says(problems, "\"loud.png\"", "stands out in brightness")) << all(problems);
  EXPECT_TRUE(says(problems, "\"loud.png\"", "stands out in colour")) << all(problems);
  EXPECT_TRUE(says(problems, "\"loud.png\"", "brighter than nearly all")) << all(problems);
  EXPECT_TRUE(says(problems, "\"loud.png\"", "not the size of the decoys")) << all(problems);
  EXPECT_TRUE(says(problems, "case 2", "no hidden objects recorded")) << all(problems);
}

// Five objects of a 400 x 300 scene, each a 20 px square in a 40 px box: on
// a shelf as recorded; on the sky; recorded on a shelf it is not on; with
// its foot in the bottom panel; behind the foreground (a band that hides
// all of it, and two fifths of the one beside it). The foreground reaches
// over the panel; one body lies on a table, one on the floor.
TEST(ContentCheck, AnObjectOffItsSurfaceUnderThePanelOrBehindTheForegroundFailsThePlacingCheck) {
  TempFolder dir;
  const auto square = [](int x, int y) {
    const bool in = x >= 10 && x < 30 && y >= 10 && y < 30;
    return std::array<unsigned char, 4>{90, 90, 90, static_cast<unsigned char>(in ? 255 : 0)};
  };
  for (const char* name : {"shelf.png", "sky.png", "off.png", "low.png", "behind.png", "beside.png"})
    dir.draw_picture(name, 40, 40, square);
  // opaque over columns 280 to 320 (all of "behind.png" at 300, two fifths
  // of "beside.png" at 332), and over the panel's rows at the left
  dir.draw_picture("front.png", 400, 300, [](int x, int y) {
    const bool on = (x >= 280 && x < 320 && y < 250) || (x < 20 && y >= 290);
    return std::array<unsigned char, 4>{20, 60, 30, static_cast<unsigned char>(on ? 255 : 0)};
  });
  // each square's foot is its box's centre less 10 px; the panel's top is at 20
  std::ofstream(dir.path() / "drawn.txt")
      << "hidden 1 \"shelf.png\" 100 200 \"yard.png\"\nsupport 1 \"shelf.png\" \"shelf\" 60 185 140 195\n"
         "hidden 1 \"sky.png\" 160 250 \"yard.png\"\nsupport 1 \"sky.png\" \"sky\" 0 200 400 300\n"
         "hidden 1 \"off.png\" 220 200 \"yard.png\"\nsupport 1 \"off.png\" \"shelf\" 60 185 140 195\n"
         "hidden 1 \"low.png\" 100 25 \"yard.png\"\nsupport 1 \"low.png\" \"floor\" 0 0 400 100\n"
         "hidden 1 \"behind.png\" 300 100 \"yard.png\"\nsupport 1 \"behind.png\" \"floor\" 0 0 400 100\n"
         "hidden 1 \"beside.png\" 332 100 \"yard.png\"\nsupport 1 \"beside.png\" \"floor\" 0 0 400 100\n"
         "foreground 1 \"front.png\"\n"
         "body 1 \"on-table.png\" 100 120 \"yard.png\"\nsupport 1 \"on-table.png\" \"table\" 0 100 200 140\n"
         "body 1 \"on-floor.png\" 300 60 \"yard.png\"\nsupport 1 \"on-floor.png\" \"floor\" 0 0 400 100\n";
  const Manifest m = content::parse_manifest("picture \"Panel.png\" 400 20\npicture \"front.png\" 400 300\n");
  const auto problems = content::check_placing(m, dir.path());
  EXPECT_FALSE(says(problems, "\"shelf.png\"", "")) << all(problems);
  EXPECT_TRUE(says(problems, "\"sky.png\"", "lies on sky, which holds nothing")) << all(problems);
  EXPECT_TRUE(says(problems, "\"off.png\"", "is not on the shelf")) << all(problems);
  EXPECT_TRUE(says(problems, "\"low.png\"", "under the bottom panel")) << all(problems);
  EXPECT_TRUE(says(problems, "\"behind.png\"", "hidden behind the foreground: 1.00")) << all(problems);
  EXPECT_FALSE(says(problems, "\"beside.png\"", "")) << all(problems);
  EXPECT_TRUE(says(problems, "\"front.png\"", "show over the bottom panel")) << all(problems);
  EXPECT_TRUE(says(problems, "\"on-table.png\"", "lies on table, not on the ground")) << all(problems);
  EXPECT_FALSE(says(problems, "\"on-floor.png\"", "")) << all(problems);
}

// A case, a colour or a pixel of drawn.txt that no int (or no colour) can be
// is a line the check cannot read, as any other malformed line.
TEST(ContentCheck, WholeNumbersOfTheDrawnRecordPastTheirRangeAreLinesItCannotRead) {
  const content::Drawn d = content::parse_drawn(
      "clue 1 \"pin\" 230 0 230\n"
      "clue-evidence 1 \"board.png\" 18 18 32 32 20 20 30 30\n"
      "clue 3e9 \"pin\" 230 0 230\n"
      "clue 2 \"pin\" 256 0 0\n"
      "clue-decoy 1 \"board.png\" 18 18 1e10 32 20 20 30 30\n"
      "hidden nan \"a.png\" 1 2 \"b.png\"\n"
      "decoy -1 \"a.png\" 1 2 3\n");
  ASSERT_EQ(d.errors.size(), 5u) << all(d.errors);
  for (size_t i = 0; i < d.errors.size(); ++i)
    EXPECT_EQ(d.errors[i].rfind("drawn.txt line " + std::to_string(i + 3) + ": cannot read", 0), 0u) << d.errors[i];
  ASSERT_EQ(d.clues.size(), 1u);
  EXPECT_EQ(d.clues.at(1).b, 230);
  EXPECT_EQ(d.clues.at(1).evidence.size(), 1u);
  EXPECT_TRUE(d.clues.at(1).decoys.empty());
  EXPECT_TRUE(d.hidden.empty());
  EXPECT_TRUE(d.decoys.empty());
}

// Pins 60 px across, a rim in their colour round a white face with a
// symbol: the evidence's magenta pin with a cross, the culprit's twin of it,
// the innocent's magenta pin with a bar. Moved to the innocent's twin, the
// clue fails; a case that takes two clues fails when the innocent's things
// leave the symbol alone to decide; a copy of the evidence must show its pin.
TEST(ContentCheck, AClueMovedToTheInnocentsTwinFailsTheClueCheck) {
  TempFolder dir;
  struct Pin {
    std::array<unsigned char, 3> rim;
    char symbol;  // '+' a cross, '-' a bar
  };
  const Pin magenta_cross{{230, 0, 230}, '+'}, magenta_bar{{230, 0, 230}, '-'}, green_cross{{0, 160, 60}, '+'};
  // each picture a row of pins over a grey coat
  auto write = [&](const std::string& name, std::vector<Pin> pins) {
    dir.draw_picture(name, 60 * static_cast<int>(pins.size()), 60, [&](int x, int y) {
      const Pin& pin = pins[x / 60];
      const double dx = x % 60 - 29.5, dy = y - 29.5, r = std::hypot(dx, dy);
      const bool mark = (std::fabs(dy) < 4 && std::fabs(dx) < 13) || (pin.symbol == '+' && std::fabs(dx) < 4 && std::fabs(dy) < 13);
      if (r > 29) return std::array<unsigned char, 4>{90, 90, 100, 255};
      if (r > 20) return std::array<unsigned char, 4>{pin.rim[0], pin.rim[1], pin.rim[2], 255};
      const unsigned char v = mark ? 30 : 250;
      return std::array<unsigned char, 4>{v, v, v, 255};
    });
  };
  const Manifest m = content::parse_manifest(
      "picture \"board.png\" 60 60\npicture \"culprit.png\" 60 60\npicture \"innocent.png\" 120 60\n");
  auto record = [&](bool pair, int symbol_side) {
    const int a = 30 - symbol_side / 2, b = a + symbol_side;
    auto place = [&](const char* role, const char* picture, int left) {
      return std::string("clue-") + role + " 1 \"" + picture + "\" " + std::to_string(left) + " 0 " +
             std::to_string(left + 60) + " 60 " + std::to_string(left + a) + " " + std::to_string(a) + " " +
             std::to_string(left + b) + " " + std::to_string(b) + "\n";
    };
    std::ofstream(dir.path() / "drawn.txt") << "clue 1 \"cross pin\" 230 0 230\n" << (pair ? "clue-pair 1\n" : "")
                                             << place("evidence", "board.png", 0) << place("twin", "culprit.png", 0)
                                             << place("decoy", "innocent.png", 0) << place("decoy", "innocent.png", 60);
  };
  write("board.png", {magenta_cross});
  write("culprit.png", {magenta_cross});

  // one clue: the innocent's pins differ from the evidence's in symbol or colour
  record(false, 28);
  write("innocent.png", {magenta_bar, green_cross});
  const auto right = content::check_clues(m, dir.path(), 1);
  EXPECT_TRUE(right.empty()) << all(right);

  // the twin moved to the innocent, something else left on the culprit
  write("culprit.png", {magenta_bar});
  write("innocent.png", {magenta_cross, green_cross});
  const auto moved = content::check_clues(m, dir.path(), 1);
  EXPECT_TRUE(says(moved, "the culprit's cross pin on \"culprit.png\"", "does not match the evidence")) << all(moved);
  EXPECT_TRUE(says(moved, "the innocent's thing on \"innocent.png\"", "matches the evidence's cross pin")) << all(moved);
  write("culprit.png", {magenta_cross});

  // two clues: the innocent's colour on one pin, the symbol on the other, passes;
  // with the colour on both, the symbol alone decides
  record(true, 28);
  write("innocent.png", {magenta_bar, green_cross});
  const auto pair = content::check_clues(m, dir.path(), 1);
  EXPECT_TRUE(pair.empty()) << all(pair);
  write("innocent.png", {magenta_bar, magenta_bar});
  const auto symbol_decides = content::check_clues(m, dir.path(), 1);
  EXPECT_TRUE(says(symbol_decides, "takes two clues", "the symbol alone decides")) << all(symbol_decides);
  EXPECT_FALSE(says(symbol_decides, "", "the colour alone decides")) << all(symbol_decides);

  // a symbol too small to read on a phone; a case with no clue at all
  record(false, 20);
  write("innocent.png", {magenta_bar, green_cross});
  const auto small = content::check_clues(m, dir.path(), 2);
  EXPECT_TRUE(says(small, "\"board.png\"", "the symbol is 20 px across")) << all(small);
  EXPECT_TRUE(says(small, "case 2", "has no clue")) << all(small);

  // a copy of the evidence (a photo of it on the case board) that shows another pin
  record(false, 28);
  std::ofstream(dir.path() / "drawn.txt", std::ios::app) << "clue-evidence 1 \"innocent.png\" 0 0 60 60 16 16 44 44\n";
  const auto copy = content::check_clues(m, dir.path(), 1);
  EXPECT_TRUE(says(copy, "the cross pin on \"innocent.png\"", "is not the one on \"board.png\"")) << all(copy);

  // a second case whose evidence is the first case's
  record(false, 28);
  std::ofstream(dir.path() / "drawn.txt", std::ios::app) << "clue 2 \"cross pin\" 230 0 230\n"
                                                          << "clue-evidence 2 \"board.png\" 0 0 60 60 16 16 44 44\n";
  const auto shared = content::check_clues(m, dir.path(), 2);
  EXPECT_TRUE(says(shared, "case 2: \"board.png\"", "shows the evidence of case 1 too")) << all(shared);
}

}  // namespace
