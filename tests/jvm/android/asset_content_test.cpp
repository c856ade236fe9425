// The Android flavour's content reader over the asset manager (here its
// double over a folder): a whole asset read in the pieces a compressed asset
// comes in, the first bytes alone, a missing asset, one whose data ends
// before its length, and every asset closed again.

#include "shell/android/asset_content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/jvm/android/asset_manager_double.h"

namespace {

namespace fs = std::filesystem;

TEST(AssetContent, ReadsAssetsWholeOrTheirFirstBytesAndNothingThatIsMissingOrCutShort) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("detective-assets-" + std::to_string(::getpid()));
    fs::create_directories(folder / "pictures");
    fs::create_directories(folder / "short");
    std::string big(10000, '\0');  // three reads' worth
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    std::ofstream(folder / "pictures" / "big.png", std::ios::binary) << big;
    std::ofstream(folder / "short" / "damaged.cut", std::ios::binary) << "abc";

    shell::android::AssetContent content(asset_double_manager(folder.c_str()));
    const auto whole = content.read("pictures/big.png", static_cast<std::size_t>(-1));
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::string(whole->begin(), whole->end()), big);
    const auto head = content.read("pictures/big.png", 33);
    ASSERT_TRUE(head);
    EXPECT_EQ(std::string(head->begin(), head->end()), big.substr(0, 33));
    EXPECT_EQ(content.version_of("pictures/big.png"), "asset of 10000 bytes");

    EXPECT_FALSE(content.read("pictures/missing.png", static_cast<std::size_t>(-1)));
    EXPECT_EQ(content.version_of("pictures/missing.png"), "");
    EXPECT_FALSE(content.read("short/damaged.cut", static_cast<std::size_t>(-1))) << "its data ends before its length";
    EXPECT_EQ(asset_double_open_now(), 0) << "every asset opened is closed";
    fs::remove_all(folder);
}

}  // namespace
