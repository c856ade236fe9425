// The progress across launches, through the shell's own entries: read back
// before the title, written before the entry that changed it returns, a bad
// record never opening a case, and a storage that fails told once and tried
// again.

#include "shell/saved_progress.h"

#include <gtest/gtest.h>

#include "tests/lifecycle/play.h"

namespace {

using lifecycle::Game;

constexpr const char* record_name = "progress.txt";

progress::State reached(int solved, int hints) {
    progress::State s;
    s.hint = hints;
    for (int k = 0; k < solved; ++k) s.complete[k] = 1;
    return s;
}

struct SavedProgress : Game {
    engine::headless::RecordingStorage storage;

    SavedProgress() {
        engine::Services s = engine::installed_services();
        s.storage = &storage;
        engine::install_services(s);
        shell::set_progress_options({});
    }
    ~SavedProgress() override { shell::set_progress_options({}); }

    void keep(const progress::State& s) { storage.texts()[record_name] = progress::record(s); }
    std::string kept() { return storage.texts()[record_name]; }
    std::size_t progress_lines() {
        std::size_t n = 0;
        for (const auto& l : h.log().lines()) n += l.what.rfind("progress: ", 0) == 0;
        return n;
    }

    // A frame and a tap through the hosts' entries (not straight to the director).
    static void host_frame() { shell::step_frame(static_cast<float>(lifecycle::frame)); }
    static void host_tap(const engine::Node* n) {
        const engine::Point v = engine::director().open_gl_view()->design_to_view(n->position());
        const int id = 1;
        shell::touches_began(&id, &v.x, &v.y, 1);
        shell::touches_ended(&id, &v.x, &v.y, 1);
    }
    // From the title: case 1 opened and one hint spent, through the host's tap.
    void spend_a_hint_in_case_one() {
        play_button();
        open_card(1, nullptr);
        ASSERT_NE(lv(), nullptr);
        host_tap(lv()->view().hint_caption);
    }
    // Level selection's card `card` touched: whether its case opened.
    bool card_opens(int card) {
        open_card(card, nullptr);
        return selection() == nullptr;
    }
};

TEST_F(SavedProgress, TheRecordIsReadBeforeTheTitleAndItsNextCardOpens) {
    keep(reached(1, 1));
    launch();
    EXPECT_EQ(storage.calls().front().what, "read progress.txt");
    EXPECT_EQ(progress::current(), reached(1, 1));
    EXPECT_TRUE(h.log().contains("progress: restored from \"progress.txt\": 1 of 17 cases complete, 1 hints left"));
    ASSERT_NE(title(), nullptr);
    play_button();
    EXPECT_TRUE(card_opens(2));
    EXPECT_EQ(lv()->view().hint_count_label->text(), "1");

    // A new surface is not a new process: nothing is read again.
    shell::native_init(1024, 768);
    host_frame();
    EXPECT_EQ(storage.calls().size(), 1u);
}

TEST_F(SavedProgress, AChangeIsWrittenBeforeTheEntryThatMadeItReturnsAndOnlyThen) {
    launch();
    EXPECT_EQ(storage.writes(), 0u) << "a fresh game with nothing to keep yet";
    spend_a_hint_in_case_one();
    ASSERT_EQ(hint, 1);
    EXPECT_EQ(kept(), progress::record(reached(0, 1))) << "written by the touch's own entry";
    for (int i = 0; i < 60; ++i) host_frame();
    EXPECT_EQ(storage.writes(), 1u) << "frames that change nothing write nothing";

    arrest();  // the solve comes 2.0 s after the arrest, in a frame's timers
    while (level1_complete == 0 && h.time() < 60) {
        host_frame();
        if (level1_complete) {
            EXPECT_EQ(kept(), progress::record(reached(1, 1))) << "written in that same frame";
        }
    }
    EXPECT_EQ(storage.writes(), 2u);

    launch();  // the next process
    EXPECT_EQ(progress::current(), reached(1, 1));
}

struct BadRecordCase {
    const char* name;
    std::optional<std::string> text;  // nothing: no record at all
    const char* said;
};

const BadRecordCase bad_records[] = {
    {"missing", std::nullopt, "no \"progress.txt\" yet; a new game"},
    {"empty", "", "cannot be used (it is empty)"},
    {"cut short", progress::record(reached(3, 1)).substr(0, 60), "cannot be used (it is cut short"},
    {"another version", "detective progress 7\n", "cannot be used (it is of version 7"},
    {"a flag of 2", "detective progress 1\nhint 2\nlevel1_complete 2\n", "level1_complete is neither 0 nor 1"},
    {"three hints", "detective progress 1\nhint 3\n", "it has 3 hints"},
    {"a locked case complete", [] {
         progress::State s = reached(1, 2);
         s.complete[5] = 1;  // case 6, with case 5 not complete
         return progress::record(s);
     }(), "level6_complete is set, but level5_complete is not"},
};

TEST_F(SavedProgress, AMissingOrBadRecordStartsFreshSaysSoOnceAndIsReplacedAtTheFirstChange) {
    for (const BadRecordCase& c : bad_records) {
        SCOPED_TRACE(c.name);
        progress::apply(reached(17, 0));  // whatever the process held: a launch starts from nothing
        storage.texts().clear();
        if (c.text) storage.texts()[record_name] = *c.text;
        h.log().clear();
        launch();
        EXPECT_EQ(progress::current(), progress::State{});
        EXPECT_EQ(progress_lines(), 1u);
        EXPECT_TRUE(h.log().contains(c.said)) << h.log().lines().back().what;
        spend_a_hint_in_case_one();
        EXPECT_EQ(kept(), progress::record(reached(0, 1)));
        EXPECT_EQ(progress_lines(), 1u);
        h.back();  // to level selection: card 2 stays locked
        h.frame();
        ASSERT_NE(selection(), nullptr);
        EXPECT_FALSE(card_opens(2));
    }
}

TEST_F(SavedProgress, FreshStartsAfreshAndOverwritesOnlyAtTheFirstChange) {
    keep(reached(5, 0));
    shell::set_progress_options({.name = record_name, .fresh = true});
    launch();
    EXPECT_EQ(progress::current(), progress::State{});
    EXPECT_TRUE(h.log().contains("progress: starting afresh; \"progress.txt\" is replaced at the first change"));
    for (int i = 0; i < 30; ++i) host_frame();
    EXPECT_EQ(kept(), progress::record(reached(5, 0))) << "kept until something changes";
    spend_a_hint_in_case_one();
    EXPECT_EQ(kept(), progress::record(reached(0, 1)));
}

TEST_F(SavedProgress, AFailedWriteIsToldOnceAndTriedAgainAtTheNextChangeAndAtThePause) {
    launch();
    storage.set_failing(true);
    spend_a_hint_in_case_one();
    EXPECT_EQ(storage.writes(), 1u);
    for (int i = 0; i < 30; ++i) host_frame();
    EXPECT_EQ(storage.writes(), 1u) << "not every frame";
    host_tap(lv()->view().hint_caption);  // the second hint
    EXPECT_EQ(storage.writes(), 2u);
    EXPECT_EQ(h.log().count("progress: \"progress.txt\" could not be stored; tried again at the next change and "
                            "when the app goes to the background"),
              1u);

    storage.set_failing(false);
    shell::pause();
    EXPECT_EQ(kept(), progress::record(reached(0, 0)));
    EXPECT_TRUE(h.log().contains("progress: \"progress.txt\" is stored again"));
    shell::pause();
    EXPECT_EQ(storage.writes(), 3u) << "nothing to try again";
    shell::resume();
}

TEST_F(SavedProgress, WithoutAStorageTheGameIsInMemoryOnlyAsEver) {
    engine::Services s = engine::installed_services();
    s.storage = nullptr;
    engine::install_services(s);
    level1_complete = 1;  // what a test set up before the launch stays
    launch();
    spend_a_hint_in_case_one();
    for (int i = 0; i < 10; ++i) host_frame();
    EXPECT_EQ(level1_complete, 1);
    EXPECT_EQ(progress_lines(), 0u);
    EXPECT_TRUE(storage.calls().empty());
}

TEST_F(SavedProgress, AStorageOfferedAfterTheLaunchIsRefused) {
    launch();
    EXPECT_FALSE(shell::keep_progress_in(::testing::TempDir()));
    EXPECT_EQ(engine::installed_services().storage, &storage);
}

}  // namespace
