// The cases' loops on the real mixer (SDL's disk audio driver): the bomb's
// ticking and the phone's ringing are mixed while they run, and the output
// falls silent as soon as the case is left; a click started after a loop has
// ended is not cut by the stale handle of that loop (checked with the mixing
// thread held still, so that only a stop can end the click).

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cases/progress.h"
#include "cases/series_one/level6.h"
#include "cases/series_one/level7.h"
#include "engine/director.h"
#include "engine/headless/harness.h"
#include "engine/sdl/sdl_audio.h"
#include "front/levelselection.h"
#include "front/way_out.h"
#include "tests/desktop/disk_audio.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using desktop_test::file_size;
using desktop_test::sound_between;

struct CaseSound : ::testing::Test {
    engine::headless::Harness h;
    engine::sdl::SdlAudio mixer;
    std::string out = desktop_test::raw_audio_file("loops");

    void SetUp() override {
        progress::reset();
        engine::set_content_root(DETECTIVE_ASSETS_DIR);
        front::install_way_out();  // as the launch does
        fs::remove(out);
        desktop_test::use_disk_audio(out, "2");  // faster than real time, slow enough to watch
        ASSERT_TRUE(mixer.open());
        engine::Services s;
        s.audio = &mixer;
        s.urls = &h.urls();
        s.log = &h.log();
        engine::install_services(s);
    }
    void TearDown() override {
        engine::director().reset();
        mixer.close();
        fs::remove(out);
        desktop_test::forget_audio_driver();
        progress::reset();
    }
    // Waits for the driver to write `bytes` more; false after a generous while.
    bool written(std::uintmax_t bytes) {
        const std::uintmax_t until = file_size(out) + bytes;
        const auto give_up = Clock::now() + std::chrono::seconds(20);
        while (file_size(out) < until && Clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return file_size(out) >= until;
    }
    // Over a second and a half of output: longer than one round of either
    // loop (a tick and its pause, a ring and its pause).
    static constexpr std::uintmax_t a_while = 44100 * 4 * 3 / 2;
    // Something is mixed now: what the driver writes next holds sound.
    bool sounding() {
        const std::uintmax_t from = file_size(out);
        return written(a_while) && sound_between(out, from, file_size(out));
    }
    // After a buffer or two still in flight, the output is silence.
    bool silent() {
        if (!written(16 * 1024)) return false;
        const std::uintmax_t from = file_size(out);
        return written(a_while) && !sound_between(out, from, file_size(out));
    }
    void tap(const engine::Node* n) { h.tap(n->position().x, n->position().y); }
};

TEST_F(CaseSound, TheTickingStopsWhenTheBombCaseIsLeft) {
    h.boot(level6::scene());
    ASSERT_TRUE(mixer.effects_playing());
    EXPECT_TRUE(sounding());
    h.back();
    EXPECT_FALSE(mixer.effects_playing());
    h.frame();
    ASSERT_NE(h.layer<levelselection>(), nullptr);
    EXPECT_TRUE(silent());
}

TEST_F(CaseSound, TheRingingStopsWhenTheCallIsLeft) {
    h.boot(level7::scene());
    auto* c = h.layer<level7>();
    mixer.stop_all_effects();  // the opening scream
    for (int k = 0; k < 6; ++k) {
        tap(c->view().hidden_objects[k]);
        h.advance(1.2);
    }
    h.advance(2.0);
    tap(c->view().evidence);
    h.advance(2.0);
    tap(c->view().suspect_two);
    tap(c->view().own_sprite("call_button_two"));
    ASSERT_TRUE(mixer.effects_playing());
    h.advance(1.0);
    EXPECT_TRUE(sounding());
    h.back();
    EXPECT_FALSE(mixer.effects_playing());
    h.frame();
    EXPECT_TRUE(silent());
}

TEST_F(CaseSound, TheLevelButtonsClickAfterTheExplosionIsNotCut) {
    h.boot(level6::scene());
    auto* c = h.layer<level6>();
    tap(c->view().own_sprite("bomb"));  // the ticking stops with every effect; its handle is stale now
    h.advance(11.0);  // the fuse runs out
    ASSERT_TRUE(c->view().count("exploded") == 1);
    ASSERT_FALSE(mixer.effects_playing());
    // From here the click plays until something stops it: it is not mixed out
    // while the level selection is made, however long that takes.
    const desktop_test::HeldMixing held;
    ASSERT_TRUE(held.held());
    tap(c->view().level_button);  // its click takes a freed channel, maybe the ticking's own
    EXPECT_TRUE(mixer.effects_playing());
    h.frame();
    ASSERT_NE(h.layer<levelselection>(), nullptr);
    EXPECT_TRUE(mixer.effects_playing()) << "the click was cut";
}

}  // namespace
