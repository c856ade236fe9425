// The pictures of each case as level selection reads them from the content
// manifest, to have them decoded while the case's card is on show.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cases/progress.h"
#include "engine/headless/harness.h"
#include "engine/services.h"
#include "front/case_pictures.h"

namespace fs = std::filesystem;

using Pictures = std::vector<std::string>;

TEST(CasePictures, AreListedInTheirCasesSectionAndASectionOfNoCardListsNone) {
    engine::headless::Harness h;
    const fs::path root = fs::temp_directory_path() / ("front-manifest-" + std::to_string(::getpid()));
    fs::create_directories(root);
    const int last = progress::case_count();
    const std::string past = std::to_string(last + 1);
    // 4294967297 is case 1 once cut to 32 bits; the others are past any int, past the last case or no card.
    const std::vector<std::string> strangers = {"case 4294967297", "case 99999999999999999999", "case " + past,
                                                "case -3", "case 2x"};
    std::ofstream manifest(root / "manifest.txt");
    manifest << "section \"title\"\npicture \"title.png\" 10 10\n"
                "case 1\npicture \"one.png\" 10 10\n# case 2 (a comment starts no section)\n";
    for (const std::string& s : strangers) manifest << s << "\npicture \"stranger.png\" 10 10\n";
    manifest << "case " << last << "   # the last case\npicture \"last.png\" 10 10\n"
             << "section \"sounds\"\npicture \"after.png\" 10 10\n";
    manifest.close();
    engine::set_content_root(root.string());
    EXPECT_EQ(front::case_pictures(1), Pictures{"one.png"});
    EXPECT_EQ(front::case_pictures(last), Pictures{"last.png"});
    for (int card : {0, 2, last + 1, -3}) EXPECT_TRUE(front::case_pictures(card).empty()) << card;
    for (const std::string& s : strangers) {
        EXPECT_TRUE(h.log().contains("section \"" + s + "\" names no case; its pictures are decoded when first drawn"))
            << s;
    }
    EXPECT_FALSE(h.log().contains("title"));
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    fs::remove_all(root);
}

// The game's own manifest has a section for every case of the card table, each listing pictures.
TEST(CasePictures, EveryCaseOfTheGameHasItsSection) {
    engine::headless::Harness h;
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    for (int card = 1; card <= progress::case_count(); ++card)
        EXPECT_FALSE(front::case_pictures(card).empty()) << "case " << card;
    EXPECT_FALSE(h.log().contains("names no case"));
}
