// The progress across launches, through the shell's own entries: read back
// before the title; stored off the frame by the writer, merged with what
// another window stored; a record that cannot be used moved aside or left
// alone, never written over and never opening a case; a pause and the end
// waiting for the stores; a storage that fails told once and tried again.

#include "shell/saved_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
        listen();
    }
    ~SavedProgress() override {
        shell::finish_stores();
        storage.hold_back_writes(false);
        shell::set_store_scheduler(nullptr);
        shell::set_progress_options({});
    }

    void keep(const progress::State& s) { storage.texts()[record_name] = progress::record(s); }
    // What the storage holds once every store handed over is done.
    std::string kept() {
        shell::finish_stores();
        return storage.texts()[record_name];
    }
    // Told to the player (the log has each line too).
    std::vector<std::string> told;
    void listen() {
        shell::ProgressOptions o;
        o.tell_player = [this](const std::string& m) { told.push_back(m); };
        shell::set_progress_options(o);
    }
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
    EXPECT_EQ(storage.calls(), (std::vector<std::string>{"hold progress.txt", "remove leftovers progress.txt",
                                                         "read progress.txt", "let go progress.txt"}))
        << "read under a hold, once the leftovers of interrupted writes are gone";
    EXPECT_EQ(progress::current(), reached(1, 1));
    EXPECT_TRUE(h.log().contains("progress: restored from \"progress.txt\": 1 of " +
                                 std::to_string(progress::case_count()) + " cases complete, 1 hints left"));
    EXPECT_TRUE(told.empty());
    ASSERT_NE(title(), nullptr);
    play_button();
    EXPECT_TRUE(card_opens(2));
    EXPECT_EQ(lv()->view().hint_count_label->text(), "1");

    // A new surface is not a new process: nothing is read again.
    shell::native_init(1024, 768);
    host_frame();
    EXPECT_EQ(storage.calls().size(), 4u);
}

// No frame and no touch waits for the disk: while a store is stuck in the
// storage, the game plays on, and the states it hands over meanwhile come
// down to the latest one.
TEST_F(SavedProgress, AChangeIsStoredByTheWriterWhileTheGamePlaysOn) {
    launch();
    EXPECT_EQ(storage.writes(), 0u) << "a fresh game with nothing to keep yet";
    storage.hold_back_writes(true);
    spend_a_hint_in_case_one();
    ASSERT_EQ(hint, 1);
    // (A bound for a loaded machine, not a timing: the writer takes it at once.)
    for (int i = 0; i < 3000 && storage.writes_waiting() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(storage.writes_waiting(), 1u) << "the writer took the store";

    for (int i = 0; i < 30; ++i) host_frame();
    host_tap(lv()->view().hint_caption);  // the second hint: a state that waits
    ASSERT_EQ(hint, 0);
    arrest();  // the solve comes 2.0 s after the arrest, in a frame's timers: it takes the waiting one's place
    while (progress::level_complete(1) == 0 && h.time() < 60) host_frame();
    ASSERT_EQ(progress::level_complete(1), 1) << "the frames went on while the store waited";
    EXPECT_EQ(storage.writes(), 1u);

    storage.hold_back_writes(false);
    EXPECT_EQ(kept(), progress::record(reached(1, 0)));
    EXPECT_EQ(storage.writes(), 2u) << "the two states handed over while one was stored came down to the latest";
    for (int i = 0; i < 60; ++i) host_frame();
    EXPECT_EQ(kept(), progress::record(reached(1, 0)));
    EXPECT_EQ(storage.writes(), 2u) << "frames that change nothing store nothing";

    launch();  // the next process
    EXPECT_EQ(progress::current(), reached(1, 0));
}

// Another window (another process) stored cases 1 to 7 after this one read
// the record: this one's store keeps them, and spends its own hint.
TEST_F(SavedProgress, AStoreMergesWithWhatAnotherWindowStoredMeanwhile) {
    keep(reached(0, 2));
    launch();
    progress::State other = reached(7, 2);
    other.others = {{"sound", "sound off"}};
    keep(other);
    storage.clear();
    spend_a_hint_in_case_one();
    progress::State both = reached(7, 1);
    both.others = other.others;
    EXPECT_EQ(kept(), progress::record(both));
    EXPECT_EQ(storage.calls(), (std::vector<std::string>{"hold progress.txt", "read progress.txt",
                                                         "write progress.txt", "let go progress.txt"}));
    EXPECT_EQ(progress::current(), reached(0, 1)) << "what this game plays with is its own";
    EXPECT_TRUE(told.empty());
}

// What a later game wrote beside the progress goes back as it was.
TEST_F(SavedProgress, LinesOfALaterGameAreStoredBackAsTheyWere) {
    const int all = progress::case_count();
    const std::string later = "level" + std::to_string(all + 1) + "_complete 1\nsound off\n";
    storage.texts()[record_name] = progress::record(reached(all, 2)) + later;
    launch();
    EXPECT_EQ(progress::current(), reached(all, 2));
    storage.texts().erase(record_name);  // even when the record went meanwhile
    spend_a_hint_in_case_one();
    EXPECT_EQ(kept(), progress::record(reached(all, 1)) + later);
}

struct DamagedRecordCase {
    const char* name;
    std::string text;
    const char* said;
};

const DamagedRecordCase damaged_records[] = {
    {"empty", "", "could not be used (it is empty)"},
    {"not a record", "\x89PNG\r\n", "could not be used (it is not a progress record)"},
    {"a flag of 2", "detective progress 1\nhint 2\nlevel1_complete 2\n", "level1_complete is neither 0 nor 1"},
    {"a hint count below 0", "detective progress 1\nhint -1\n", "it has -1 hints"},
    {"a locked case complete", [] {
         progress::State s = reached(1, 2);
         s.complete[5] = 1;  // case 6, with case 5 not complete
         return progress::record(s);
     }(), "level6_complete is set, but level5_complete is not"},
};

// A record that cannot be used is moved aside before anything is stored, the
// player is told where, and the game starts fresh; card 2 stays locked.
TEST_F(SavedProgress, ADamagedRecordIsMovedAsideAndThePlayerToldWhere) {
    for (const DamagedRecordCase& c : damaged_records) {
        SCOPED_TRACE(c.name);
        progress::apply(reached(progress::case_count(), 0));  // whatever the process held: a launch starts from nothing
        storage.texts().clear();
        storage.texts()[record_name] = c.text;
        told.clear();
        launch();
        EXPECT_EQ(progress::current(), progress::State{});
        ASSERT_EQ(storage.texts().size(), 1u);
        const auto [aside, text] = *storage.texts().begin();
        EXPECT_EQ(aside.rfind("progress.txt.unreadable-", 0), 0u) << aside;
        EXPECT_EQ(text, c.text) << "moved as it was";
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.said), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("it is kept as \"" + aside + "\", and a new game begins"), std::string::npos) << told[0];
        EXPECT_TRUE(h.log().contains("progress: " + told[0]));

        spend_a_hint_in_case_one();
        EXPECT_EQ(kept(), progress::record(reached(0, 1)));
        EXPECT_EQ(storage.texts()[aside], c.text);
        h.back();  // to level selection: card 2 stays locked
        h.frame();
        ASSERT_NE(selection(), nullptr);
        EXPECT_FALSE(card_opens(2));
        EXPECT_EQ(told.size(), 1u);
    }
}

// A record the game may not read, or one a later game wrote, is left as it
// is: the game plays with its progress in memory only and says so.
TEST_F(SavedProgress, ARecordThatCannotBeReadOrIsALaterGamesIsLeftAloneAndTheGamePlaysInMemory) {
    const struct {
        const char* name;
        const char* unreadable;  // the storage's reason, or null: the text below
        std::string text;
        const char* said;
    } cases[] = {
        {"no permission", "Permission denied", progress::record(reached(5, 1)),
         "the saved progress in \"progress.txt\" cannot be read (Permission denied); it is left as it is, and this "
         "game's progress is kept for this run only"},
        {"a later version", nullptr, "detective progress 2\nhint 1\nlevel1_complete 1\n",
         "the saved progress in \"progress.txt\" cannot be used (it is of version 2, written by a later game; this "
         "game reads version 1); it is left as it is, and this game's progress is kept for this run only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storage.texts().clear();
        storage.texts()[record_name] = c.text;
        storage.set_unreadable(record_name, c.unreadable ? c.unreadable : "");
        told.clear();
        launch();
        EXPECT_EQ(told, std::vector<std::string>{c.said});
        EXPECT_EQ(progress::current(), progress::State{});
        storage.clear();
        spend_a_hint_in_case_one();
        EXPECT_EQ(hint, 1);
        shell::pause();
        shell::resume();
        EXPECT_TRUE(storage.calls().empty()) << "nothing stored, nothing even looked at";
        EXPECT_EQ(storage.texts().at(record_name), c.text);
        storage.set_unreadable(record_name, "");
    }
}

TEST_F(SavedProgress, FreshStartsAfreshAndReplacesTheRecordAtTheFirstChange) {
    keep(reached(5, 0));
    shell::set_progress_options({.name = record_name, .fresh = true, .tell_player = {}});
    launch();
    EXPECT_EQ(progress::current(), progress::State{});
    EXPECT_TRUE(h.log().contains("progress: starting afresh; \"progress.txt\" is replaced at the first change"));
    for (int i = 0; i < 30; ++i) host_frame();
    EXPECT_EQ(kept(), progress::record(reached(5, 0))) << "kept until something changes";
    spend_a_hint_in_case_one();
    EXPECT_EQ(kept(), progress::record(reached(0, 1))) << "replaced, not merged";
    keep(reached(2, 1));  // another window's, after that
    host_tap(lv()->view().hint_caption);
    EXPECT_EQ(kept(), progress::record(reached(2, 0))) << "merged from then on";
}

TEST_F(SavedProgress, AFailedStoreIsToldOnceAndTriedAgainAtTheNextChangeAndAtThePause) {
    launch();
    storage.set_failing(true);
    spend_a_hint_in_case_one();
    shell::finish_stores();
    EXPECT_EQ(storage.writes(), 2u) << "the change's store, and the finish tried it again";
    for (int i = 0; i < 30; ++i) host_frame();
    shell::finish_stores();
    EXPECT_EQ(storage.writes(), 3u) << "not every frame";
    host_tap(lv()->view().hint_caption);  // the second hint
    shell::finish_stores();
    EXPECT_EQ(told, std::vector<std::string>{"the progress could not be saved in \"progress.txt\" (No space left on "
                                             "device); tried again at the next change and when the game is "
                                             "paused"});

    storage.set_failing(false);
    shell::pause();
    EXPECT_EQ(kept(), progress::record(reached(0, 0)));
    EXPECT_EQ(told.back(), "the progress is saved in \"progress.txt\" again");
    const std::size_t writes = storage.writes();
    shell::pause();
    EXPECT_EQ(storage.writes(), writes) << "nothing to try again";
    shell::resume();
}

// With stores left to the host's own loop (as the web page does), what is
// still waiting is stored by the pause, and by the Back key that ends the
// game, before they return.
TEST_F(SavedProgress, APauseAndTheBackKeyThatEndsTheGameStoreWhatIsWaiting) {
    int asked = 0;
    shell::set_store_scheduler([&asked] { ++asked; });
    launch();
    spend_a_hint_in_case_one();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(storage.writes(), 0u) << "waiting for the host's loop";
    shell::pause();
    EXPECT_EQ(storage.texts()[record_name], progress::record(reached(0, 1)));
    shell::resume();

    host_tap(lv()->view().hint_caption);  // the second hint
    EXPECT_EQ(storage.writes(), 1u);
    shell::key_back();  // to level selection
    host_frame();
    ASSERT_NE(selection(), nullptr);
    shell::key_back();  // to the title
    host_frame();
    ASSERT_NE(title(), nullptr);
    shell::key_back();  // and out: the host quits at the next frame
    EXPECT_EQ(storage.texts()[record_name], progress::record(reached(0, 0)));
    host_frame();
    EXPECT_TRUE(shell::ended());
}

TEST_F(SavedProgress, WithoutAStorageTheGameIsInMemoryOnlyAsEver) {
    engine::Services s = engine::installed_services();
    s.storage = nullptr;
    engine::install_services(s);
    progress::level_complete(1) = 1;  // what a test set up before the launch stays
    launch();
    spend_a_hint_in_case_one();
    for (int i = 0; i < 10; ++i) host_frame();
    shell::finish_stores();
    EXPECT_EQ(progress::level_complete(1), 1);
    EXPECT_EQ(progress_lines(), 0u);
    EXPECT_TRUE(storage.calls().empty());
}

TEST_F(SavedProgress, AStorageOfferedAfterTheLaunchIsRefused) {
    launch();
    EXPECT_FALSE(shell::keep_progress_in(::testing::TempDir()));
    EXPECT_EQ(engine::installed_services().storage, &storage);
}

}  // namespace
