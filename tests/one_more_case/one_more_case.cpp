// The game with one case more: the card table with an 18th case after the
// game's own, a copy of case 13 under the next number. This program's
// catalogue() takes the place of the game's (cases/played_cases.cpp), so
// every part of the game that counts the cases counts one more here: the
// flags, level selection's cards, the bot and the monkey.

#include <gtest/gtest.h>

#include <vector>

#include "cases/catalogue.h"
#include "cases/progress.h"
#include "cases/series_two/level_13.h"
#include "engine/layer.h"

namespace {

// Case 13 once more, as the next case of the table.
class one_more : public level_13 {
public:
    int case_number() const override { return static_cast<int>(cases::game_cases().size()) + 1; }
};

std::unique_ptr<engine::Scene> one_more_scene() { return engine::scene_of<one_more>(); }

}  // namespace

namespace cases {

std::span<const CaseEntry> catalogue() {
    static const std::vector<CaseEntry> table = [] {
        std::vector<CaseEntry> t(game_cases().begin(), game_cases().end());
        t.push_back({&one_more_scene, "level_13.png"});
        return t;
    }();
    return table;
}

}  // namespace cases

namespace {

TEST(OneMoreCase, TheGameCountsItsCasesFromTheTable) {
    const int count = static_cast<int>(cases::game_cases().size()) + 1;
    ASSERT_EQ(progress::case_count(), count);
    ASSERT_NE(progress::completion_flag(count), nullptr);
    EXPECT_EQ(progress::completion_flag(count + 1), nullptr);
    EXPECT_EQ(progress::State{}.complete.size(), static_cast<std::size_t>(count));
    const cases::CaseEntry* last = cases::case_for_card(count);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->scene, &one_more_scene);
    EXPECT_EQ(cases::case_for_card(count + 1), nullptr);
    EXPECT_FALSE(cases::card_unlocked(count));
    progress::level_complete(count - 1) = 1;
    EXPECT_TRUE(cases::card_unlocked(count));
    progress::reset();
}

}  // namespace
