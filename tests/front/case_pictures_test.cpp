// The pictures of each case as level selection reads them from the content
// manifest, to have them decoded while the case's card is on show.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/headless/harness.h"
#include "engine/services.h"
#include "front/case_pictures.h"

namespace fs = std::filesystem;

using Pictures = std::vector<std::string>;

TEST(CasePictures, AreListedUnderTheirCasesHeadingAndAHeadingOfNoCardListsNone) {
    engine::headless::Harness h;
    const fs::path root = fs::temp_directory_path() / ("front-manifest-" + std::to_string(::getpid()));
    fs::create_directories(root);
    // 4294967297 is case 1 once cut to 32 bits; the others are past any int or no card.
    std::ofstream(root / "manifest.txt") << "# ------------ title\n"
                                            "picture \"title.png\" 10 10\n"
                                            "# ------------ case 1\n"
                                            "picture \"one.png\" 10 10\n"
                                            "# ------------ case 4294967297\n"
                                            "picture \"wrapped.png\" 10 10\n"
                                            "# ------------ case 99999999999999999999\n"
                                            "picture \"past-any-int.png\" 10 10\n"
                                            "# ------------ case 18\n"
                                            "picture \"eighteen.png\" 10 10\n"
                                            "# ------------ case -3\n"
                                            "picture \"minus.png\" 10 10\n"
                                            "# ------------ case 17\n"
                                            "picture \"seventeen.png\" 10 10\n";
    engine::set_content_root(root.string());
    EXPECT_EQ(front::case_pictures(1), Pictures{"one.png"});
    EXPECT_EQ(front::case_pictures(17), Pictures{"seventeen.png"});
    for (int card : {0, 18, -3}) EXPECT_TRUE(front::case_pictures(card).empty()) << card;
    for (const char* heading : {"case 4294967297", "case 99999999999999999999", "case 18", "case -3"}) {
        EXPECT_TRUE(h.log().contains(std::string("heading \"# ------------ ") + heading +
                                     "\" names no case; its pictures are decoded when first drawn"))
            << heading;
    }
    EXPECT_FALSE(h.log().contains("title"));
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    fs::remove_all(root);
}
