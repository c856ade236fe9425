// The game's content against its manifest, and the check itself on a small
// faulty fixture.
#include "content_check.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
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
}

TEST_F(Content, EveryPictureIsThereAndHasItsSize) { report(content::check_pictures(manifest_, kAssets)); }

TEST_F(Content, EverySoundIsPlayableAudio) { report(content::check_sounds(manifest_, kAssets)); }

TEST_F(Content, ParticleFilesAreEmitterDescriptions) { report(content::check_particles(manifest_, kAssets)); }

TEST_F(Content, FontIsThere) { report(content::check_fonts(manifest_, kAssets)); }

TEST_F(Content, NothingTouchableOverlapsOnAnyScreen) { report(content::check_layout(manifest_, kAssets)); }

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

TEST(ContentCheck, ReportsManifestLinesItCannotRead) {
  const Manifest m = content::parse_manifest(
      "picture \"a.png\" 10\n"        // no height
      "place \"a.png\" 1 2\n"         // outside a group
      "sprite \"b.png\" 3 3\n"        // no such entry
      "picture \"c.png\" 4 4 # fine\n"
      "picture \"c.png\" 4 4\n");     // twice
  EXPECT_EQ(m.errors.size(), 4u) << all(m.errors);
  EXPECT_TRUE(says(m.errors, "line 1", "picture")) << all(m.errors);
  EXPECT_TRUE(says(m.errors, "line 2", "outside a group")) << all(m.errors);
  EXPECT_TRUE(says(m.errors, "line 3", "sprite")) << all(m.errors);
  EXPECT_TRUE(says(m.errors, "line 5", "twice")) << all(m.errors);
  ASSERT_EQ(m.pictures.size(), 1u);
  EXPECT_EQ(m.pictures[0].name, "c.png");
}

}  // namespace
