// Nothing of a scene is kept after it: leave a case at any depth, go back to
// the title, and the live nodes, the timers and the running actions are the
// title's own, exactly as at launch.
//
// The texture cache keeps the front end's pictures (the title and level
// selection, shown between every two cases) and the few textures the engine
// makes itself; a case's own pictures go when the case is left. Walking every
// case a second time adds nothing to it.

#include <filesystem>
#include <set>

#include "engine/node.h"
#include "tests/lifecycle/play.h"

namespace lifecycle {
namespace {

struct Counts {
    std::size_t nodes, in_tree, timers, actions;
    bool operator==(const Counts&) const = default;
};

std::size_t tree_size(const engine::Node& n) {
    std::size_t k = 1;
    n.for_each_child([&](engine::Node& c) { k += tree_size(c); });
    return k;
}

Counts counts() {
    engine::Director& d = engine::director();
    return {engine::Node::live_count(), d.running_scene() ? tree_size(*d.running_scene()) : 0, d.scheduler().count(),
            d.action_manager().count()};
}

std::ostream& operator<<(std::ostream& o, const Counts& c) {
    return o << c.nodes << " live nodes (" << c.in_tree << " in the running tree), " << c.timers << " timers, "
             << c.actions << " actions";
}

// How deep into a case the walk goes before it leaves.
struct Depth {
    const char* name;
    void (*play)(Game&);
    bool by_level_button;  // else the Back key
};

const Depth depths[] = {
    {"just opened", [](Game&) {}, false},
    {"an object in flight", [](Game& g) { g.touch_object(1); g.h.advance(0.5); }, false},
    {"a hint sparkling", [](Game& g) { g.tap(g.lv()->view().hint_caption); g.h.advance(0.2); }, false},
    {"the all-found check pending", [](Game& g) { g.find_all(); g.h.advance(1.0); }, false},
    {"the scanner sweep", [](Game& g) { g.choose(true); g.h.advance(2.0); }, false},
    {"the failed banner pending", [](Game& g) { g.run_until(g.choose(false) + g.check_seconds() + 0.5); }, false},
    {"the solved banner pending", [](Game& g) { g.arrest(); g.h.advance(1.0); }, false},
    {"the solved banner", [](Game& g) { g.arrest(); g.h.advance(2.5); }, true},
    {"the failed banner", [](Game& g) { g.run_until(g.choose(false) + g.check_seconds() + 1.5); }, true},
};

// The second series: the fast clock, its time-out, the case screen, the scan.
const Depth series_two_depths[] = {
    {"just opened", [](Game&) {}, false},
    {"an object in flight", [](Game& g) { g.touch_object(1); g.h.advance(0.5); }, false},
    {"a hint sparkling", [](Game& g) { g.tap(g.two()->view().hint_caption); g.h.advance(0.2); }, false},
    {"the case screen pending", [](Game& g) { g.run_until(g.find_five() + 1.0); }, false},
    {"the scan", [](Game& g) { g.pick(true); g.h.advance(4.0); }, false},
    {"the failed banner pending", [](Game& g) { g.run_until(g.pick(false) + 10.5); }, false},
    {"the solved banner pending", [](Game& g) { g.arrest_two(); g.h.advance(1.0); }, false},
    {"the solved banner", [](Game& g) { g.arrest_two(); g.h.advance(3.5); }, true},  // case 11's: 3.0 s on
    {"the failed banner", [](Game& g) { g.run_until(g.pick(false) + 13.5); }, true},
    {"timed out", [](Game& g) { g.h.advance(clock_out + 0.5); }, true},
};

// Case 6, from the ticking to the solved banner after the defusal.
const Depth bomb_depths[] = {
    {"the ticking", [](Game& g) { g.h.advance(1.0); }, false},
    {"the fuse burning", [](Game& g) { g.tap(g.bomb()->view().own_sprite("bomb")); g.h.advance(8.5); }, false},
    {"the blast",
     [](Game& g) {
         g.tap(g.bomb()->view().own_sprite("bomb"));
         g.cut({512, 478});
         g.h.advance(0.1);
     },
     false},
    {"the failed banner after the explosion",
     [](Game& g) {
         g.tap(g.bomb()->view().own_sprite("bomb"));
         g.h.advance(11.5);
     },
     true},
    {"the defusal clearing away", [](Game& g) { g.defuse(); g.h.advance(1.0); }, false},
    {"the search after the defusal",
     [](Game& g) {
         g.defuse();
         g.h.advance(2.0);
         g.touch_object(3);
         g.h.advance(0.7);
     },
     false},
    {"the solved banner",
     [](Game& g) {
         g.defuse();
         g.h.advance(2.0);
         g.find_all();
         g.h.advance(2.0);
         g.tap(g.bomb()->view().suspect_one);
         g.h.advance(1.6);
         g.tap(g.bomb()->view().arrest_button);
         g.h.advance(2.5);
     },
     true},
};

// Case 7, from the ringing to both banners.
const Depth call_depths[] = {
    {"the ringing", [](Game& g) { g.call(true); g.h.advance(1.0); }, false},
    {"the wrong number", [](Game& g) { g.call(false); g.h.advance(3.0); }, false},
    {"the failed banner", [](Game& g) { g.call(false); g.h.advance(4.5); }, true},
    {"the solved banner", [](Game& g) {
         g.call(true);
         g.h.advance(2.1);
         g.tap(g.phone()->view().arrest_button);
         g.h.advance(2.5);
     }, true},
};

constexpr double title_age = 2.0;  // its pop-in done, its pulses started

struct NothingKept : Game {
    // From a fresh launch into case `c`, played to depth `d`, left by its level
    // button (or the Back key), Back again to the title: the counts of a fresh
    // title, and no loop sounding.
    template <class Case>
    void leave_and_count(const Case& c, const Depth& d, const Counts& fresh) {
        SCOPED_TRACE(std::string(c.name) + ", left at " + d.name);
        launch();
        play_button();
        tap(selection()->next_arrow);  // page a little: blinks on the cards and the fox
        tap(selection()->previous_arrow);
        open(c);
        d.play(*this);
        if (d.by_level_button) {
            const engine::Node* button = lv() ? lv()->view().level_button : two()->view().level_button;
            ASSERT_TRUE(in_frame(button));
            tap(button);
        } else {
            h.back();
        }
        h.frame();
        ASSERT_NE(selection(), nullptr);
        h.advance(0.6);  // its blinks done
        h.back();
        h.frame();
        ASSERT_NE(title(), nullptr);
        const double shown = h.time() - frame;
        run_until(shown + title_age);
        EXPECT_EQ(counts(), fresh);
        EXPECT_TRUE(h.audio().looping().empty()) << *h.audio().looping().begin();
    }
};

TEST_F(NothingKept, BackOnTheTitleFromEveryDepthOfEveryCase) {
    launch();
    run_until(title_age);
    const Counts fresh = counts();
    EXPECT_EQ(fresh.nodes, fresh.in_tree);
    for (const SeriesOneCase& c : series_one_cases)
        for (const Depth& d : depths) leave_and_count(c, d, fresh);
    for (const SeriesTwoCase& c : series_two_cases)
        for (const Depth& d : series_two_depths) leave_and_count(c, d, fresh);
}

TEST_F(NothingKept, BackOnTheTitleFromTheBombAndThePhoneCall) {
    launch();
    run_until(title_age);
    const Counts fresh = counts();
    for (const Depth& d : bomb_depths) leave_and_count(bomb_case, d, fresh);
    for (const Depth& d : call_depths) leave_and_count(call_case, d, fresh);
}

std::set<std::string> cached_names() {
    std::set<std::string> out;
    for (const auto& t : engine::texture_cache().all()) out.insert(t->name);
    return out;
}

TEST_F(NothingKept, TheTextureCacheKeepsTheFrontEndAndLetsEachCaseGo) {
    auto front = [&] {
        launch();
        play_button();
        for (int k = 1; k < levelselection::card_count(); ++k) tap(selection()->next_arrow);  // every card and badge
        for (int k = 1; k < levelselection::card_count(); ++k) tap(selection()->previous_arrow);
    };
    front();
    const std::set<std::string> front_end = cached_names();
    auto walk = [&] {
        for (const SeriesOneCase& c : series_one_cases) {
            SCOPED_TRACE(c.name);
            front();
            open(c);
            arrest();
            h.advance(2.5);
            h.back();
            h.frame();
            EXPECT_EQ(cached_names(), front_end) << "back on level selection, a case's pictures are still loaded";
        }
        for (const SeriesTwoCase& c : series_two_cases) {
            launch();
            play_button();
            open(c);
            arrest_two();
            h.advance(3.5);
            h.back();
            h.frame();
            EXPECT_EQ(cached_names(), front_end) << c.name << ": back on level selection, its pictures are still loaded";
        }
    };
    walk();
    const std::set<std::string> once = cached_names();
    walk();
    EXPECT_EQ(cached_names(), once);
    EXPECT_EQ(engine::texture_cache().all().size(), once.size()) << "a name cached twice";
    // Each entry is a picture of the content, or one the engine made itself
    // (the particles' dot, glyph atlases): none per scene, none per touch.
    const std::filesystem::path pictures = std::filesystem::path(DETECTIVE_ASSETS_DIR) / "pictures";
    for (const std::string& name : once) {
        if (name.size() > 4 && name.ends_with(".png")) {
            EXPECT_TRUE(std::filesystem::exists(pictures / name)) << name;
        } else {
            EXPECT_NE(name.find(':'), std::string::npos) << "\"" << name << "\" is neither a picture nor the engine's";
        }
    }
}

}  // namespace
}  // namespace lifecycle
