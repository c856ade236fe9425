// Level selection: paging through the cards (one a case, then the card of what
// is to come), lock badges, opening cards, going back.

#include "cases/catalogue.h"
#include "game_fixture.h"

namespace {

using Selection = GameTest;

constexpr engine::Point slot{509, 530};
constexpr engine::Point next_place{872, 508};
constexpr engine::Point previous_place{140, 508};

// The last case's card, and the last card (what is to come).
int last_case() { return progress::case_count(); }
int last_card() { return levelselection::card_count(); }

bool in_reach(const engine::Node* n) {
    const engine::Point p = n->position();
    return p.x > -1000 && p.x < 2000 && p.y > -1000 && p.y < 2000;
}

// The layout rules that hold between touches, for the card on show.
void expect_layout(const levelselection& s) {
    const int n = s.card_index;
    ASSERT_EQ(s.level_cards.size(), static_cast<std::size_t>(last_card()));
    ASSERT_EQ(s.lock_badges.size(), static_cast<std::size_t>(last_card()));
    for (int k = 1; k <= last_card(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(s.level_cards[k - 1]->position() == slot, k == n);
        EXPECT_EQ(in_reach(s.level_cards[k - 1]), k == n);
        const bool badge_here = k == n && k >= 2 && k <= last_case();
        if (!(k == n && (k == 1 || k == last_card()))) {
            EXPECT_EQ(in_reach(s.lock_badges[k - 1]), badge_here);
        }
    }
    EXPECT_FALSE(s.lock_badges[0]->visible());
    EXPECT_FALSE(s.lock_badges.back()->visible());
    EXPECT_EQ(in_reach(s.previous_arrow), n > 1);
    EXPECT_EQ(in_reach(s.next_arrow), n < last_card());
    if (n > 1) {
        EXPECT_EQ(s.previous_arrow->position(), previous_place);
    }
    if (n < last_card()) {
        EXPECT_EQ(s.next_arrow->position(), next_place);
    }
}

TEST_F(Selection, SetUpShowsCardOneAndSendsFullad) {
    open_level_selection();
    levelselection& s = *selection();
    EXPECT_EQ(commands(), (std::vector<std::string>{ad_unit(), ad_unit(), "fullad"}));
    EXPECT_EQ(s.card_index, 1);
    EXPECT_EQ(s.win_size, (engine::Size{1024, 768}));
    EXPECT_EQ(s.selection_background->position(), (engine::Point{512, 384}));
    EXPECT_EQ(s.back_button->position(), (engine::Point{55, 58}));
    EXPECT_EQ(s.fox->position(), (engine::Point{506, 506}));
    EXPECT_EQ(s.projector->position(), (engine::Point{503, 685}));
    EXPECT_EQ(s.previous_arrow->position(), (engine::Point{200000, 20000}));
    EXPECT_EQ(s.level_cards[5]->position(), (engine::Point{20000, 200000}));
    EXPECT_EQ(s.lock_badges[0]->position(), slot);
    EXPECT_EQ(s.lock_badges[5]->position(), (engine::Point{200000, 200000}));
    EXPECT_TRUE(s.lock_badges[5]->visible());
    expect_layout(s);
    // The card shown at set-up blinks; the fox does not.
    EXPECT_GT(s.level_cards[0]->running_action_count(), 0u);
    EXPECT_EQ(s.fox->running_action_count(), 0u);
    // Draw order: background first, projector last.
    EXPECT_EQ(s.child_at(0), s.selection_background);
    EXPECT_EQ(s.child_at(s.child_count() - 1), s.projector);
    // The background, the arrows, the back button, a card and a badge for
    // every card, the fox and the projector.
    EXPECT_EQ(s.child_count(), static_cast<std::size_t>(6 + 2 * last_card()));
    // Each case's card shows its own picture; the last card what is to come.
    for (int k = 1; k <= last_case(); ++k)
        EXPECT_EQ(s.level_cards[k - 1]->texture()->name, cases::case_for_card(k)->card) << k;
    EXPECT_EQ(s.level_cards.back()->texture()->name, "lavel_18.png");
}

// Next-arrow touches reach the last case's card, one more the last card and
// parks the next arrow; one previous-arrow touch brings it back; then all the
// way home.
TEST_F(Selection, PagingThroughEveryCardKeepsOneCardOnShow) {
    open_level_selection();
    levelselection& s = *selection();
    auto page = [&](engine::Point arrow, int expect) {
        h.audio().clear();
        h.tap(arrow.x, arrow.y);
        EXPECT_EQ(s.card_index, expect);
        EXPECT_EQ(h.audio().effects(), (std::vector<std::string>{"button_click.mp3"}));
        expect_layout(s);
        h.advance(0.6);
    };
    for (int n = 2; n <= last_case(); ++n) page(next_place, n);
    page(next_place, last_card());
    EXPECT_EQ(s.next_arrow->position(), (engine::Point{20000, 20000}));
    // The parked arrow is out of reach: touching its old place does nothing.
    h.audio().clear();
    h.tap(next_place.x, next_place.y);
    EXPECT_EQ(s.card_index, last_card());
    EXPECT_TRUE(h.audio().effects().empty());
    page(previous_place, last_case());
    for (int n = last_case() - 1; n >= 1; --n) page(previous_place, n);
    EXPECT_EQ(s.previous_arrow->position(), (engine::Point{20000, 20000}));
}

TEST_F(Selection, ACardChangeBlinksTheCardItsBadgeAndTheFoxForHalfASecond) {
    open_level_selection();
    levelselection& s = *selection();
    h.advance(0.6);
    h.tap(next_place.x, next_place.y);
    for (engine::Node* n : {static_cast<engine::Node*>(s.level_cards[1]), static_cast<engine::Node*>(s.lock_badges[1]),
                            static_cast<engine::Node*>(s.fox)})
        EXPECT_EQ(n->running_action_count(), 1u);
    h.advance(0.1);
    EXPECT_FALSE(s.fox->visible());
    h.advance(0.45);
    for (engine::Node* n : {static_cast<engine::Node*>(s.level_cards[1]), static_cast<engine::Node*>(s.lock_badges[1]),
                            static_cast<engine::Node*>(s.fox)}) {
        EXPECT_EQ(n->running_action_count(), 0u);
        EXPECT_TRUE(n->visible());
    }
}

// Quick arrow touches start a blink while the last one runs; nothing may stay hidden.
TEST_F(Selection, QuickArrowTouchesLeaveNothingHidden) {
    open_level_selection();
    levelselection& s = *selection();
    h.tap(next_place.x, next_place.y);
    h.advance(0.1);  // mid-blink: the fox is hidden now
    h.tap(previous_place.x, previous_place.y);
    h.advance(0.05);
    h.tap(next_place.x, next_place.y);
    h.advance(1.0);
    EXPECT_TRUE(s.fox->visible());
    EXPECT_TRUE(s.level_cards[1]->visible());
    EXPECT_TRUE(s.lock_badges[1]->visible());
    EXPECT_TRUE(s.level_cards[0]->visible());
}

// Which badges show and which cards open, for the flags raised before the scene is made.
struct LockCase {
    const char* what;
    std::vector<int> solved;  // completion flags set to 1
    int card;                 // page to this card and touch it
    bool badge_visible;
    bool opens;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.what; }

class Locks : public GameTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(Locks, BadgesFollowTheFlagsAndOnlyOpenCardsOpen) {
    const LockCase& c = GetParam();
    launch();
    h.advance(0.5);
    for (int k : c.solved) *progress::completion_flag(k) = 1;
    h.tap(418, 348);
    h.frame();  // the first frame of level selection
    levelselection& s = *selection();
    // From the first frame on: badge k + 1 hidden exactly when flag k is 1.
    for (int k = 2; k <= last_case(); ++k)
        EXPECT_EQ(s.lock_badges[k - 1]->visible(), *progress::completion_flag(k - 1) != 1) << k;

    for (int n = 2; n <= c.card; ++n) {
        h.tap(next_place.x, next_place.y);
        h.frame();
    }
    ASSERT_EQ(s.card_index, c.card);
    if (c.card >= 2 && c.card <= last_case()) {
        // A hidden badge stays hidden even while its blink runs.
        engine::Sprite* badge = s.lock_badges[c.card - 1];
        for (int i = 0; i < 40 && !c.badge_visible; ++i, h.frame()) ASSERT_FALSE(badge->visible()) << "frame " << i;
        h.advance(0.6);
        EXPECT_EQ(badge->visible(), c.badge_visible);
    }
    h.advance(0.6);

    h.audio().clear();
    h.log().clear();
    h.tap(slot.x, slot.y);
    const cases::CaseEntry* entry = cases::case_for_card(c.card);
    if (!c.opens) {
        EXPECT_TRUE(h.audio().effects().empty());
        h.frame();
        EXPECT_EQ(selection(), &s);
        return;
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(h.audio().effects().front(), "button_click.mp3");
    h.frame();
    if (entry->scene) {
        EXPECT_EQ(selection(), nullptr) << "card " << c.card << " should have opened its case";
    } else {
        EXPECT_TRUE(h.log().contains("case " + std::to_string(c.card) + " is not built yet"));
        EXPECT_EQ(selection(), &s);
    }
}

std::vector<LockCase> lock_cases() {
    std::vector<int> all;
    for (int k = 1; k <= last_case(); ++k) all.push_back(k);
    return {
        {"fresh_card_1_opens", {}, 1, false, true},
        {"fresh_card_2_locked", {}, 2, true, false},
        {"fresh_last_case_locked", {}, last_case(), true, false},
        {"fresh_last_card_never_opens", {}, last_card(), false, false},
        {"level_1_solved_opens_card_2", {1}, 2, false, true},
        {"level_1_solved_card_3_still_locked", {1}, 3, true, false},
        {"last_case_solved_changes_nothing", {last_case()}, 2, true, false},
        {"all_solved_last_case_opens", all, last_case(), false, true},
        {"all_solved_last_card_never_opens", all, last_card(), false, false},
    };
}

INSTANTIATE_TEST_SUITE_P(Selection, Locks, ::testing::ValuesIn(lock_cases()),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Selection, AFlagRaisedWhileTheSceneRunsHidesTheBadgeAtTheNextFrame) {
    open_level_selection();
    levelselection& s = *selection();
    EXPECT_TRUE(s.lock_badges[4]->visible());
    progress::level_complete(4) = 1;
    h.frame();
    EXPECT_FALSE(s.lock_badges[4]->visible());
    progress::level_complete(4) = 0;  // lock_checker never shows a badge again
    h.frame();
    EXPECT_FALSE(s.lock_badges[4]->visible());
}

// The back button (with its click) and the Back key (silent) both go to a new
// title, which sends the ad-unit identifier again; the next visit starts at card 1.
TEST_F(Selection, BackGoesToTheTitle) {
    for (bool by_key : {false, true}) {
        SCOPED_TRACE(by_key ? "Back key" : "back button");
        open_level_selection();
        h.tap(next_place.x, next_place.y);
        h.tap(next_place.x, next_place.y);
        h.audio().clear();
        h.urls().clear();
        if (by_key) h.back();
        else h.tap(55, 58);
        h.frame();
        ASSERT_NE(title(), nullptr);
        EXPECT_FALSE(shell::ended());
        EXPECT_EQ(commands(), (std::vector<std::string>{ad_unit()}));
        EXPECT_EQ(h.audio().effects(),
                  by_key ? std::vector<std::string>{} : std::vector<std::string>{"button_click.mp3"});
        h.advance(0.5);
        h.tap(418, 348);
        h.frame();
        ASSERT_NE(selection(), nullptr);
        EXPECT_EQ(selection()->card_index, 1);
        EXPECT_EQ(commands(), (std::vector<std::string>{ad_unit(), "fullad"}));
    }
}

}  // namespace
