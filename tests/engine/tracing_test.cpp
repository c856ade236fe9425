/*
 * Checks which lines engine::TracingAudio writes, which stops it passes on, and how trace_line
 * formats text. The audio tests play and stop effects through the tracing layer, then compare two
 * records: the lines given to the callback and the handles the inner service was asked to stop.
 * The two can differ, since a one-shot's stop is passed on without being written.
 */
#include "engine/tracing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An inner sound service that says which handles it was asked to stop; a
// silent one (no sound device) hands out 0 for everything.
struct Inner : engine::Audio {
    bool silent = false;
    unsigned next = 100;
    std::vector<unsigned> stopped;
    unsigned play_effect(const std::string&, bool) override { return silent ? 0 : next++; }
    void stop_effect(unsigned handle) override { stopped.push_back(handle); }
    void stop_all_effects() override {}
    void pause_all_effects() override {}
    void resume_all_effects() override {}
    void set_effects_volume(float) override {}
    void play_music(const std::string&, bool) override {}
    void stop_music() override {}
    void pause_music() override {}
    void resume_music() override {}
    void set_music_volume(float) override {}
};

struct Traced {
    std::vector<std::string> lines;
    Inner inner;
    // Declared last, so lines and inner are built before audio and destroyed after it.
    engine::TracingAudio audio{[this](const std::string& what) { lines.push_back(what); }, inner};
};

TEST(Tracing, ALoopsStopIsWrittenByNameOnlyWhileItRunsEvenOverASilentService) {
    Traced t;
    t.inner.silent = true;
    const unsigned fuse = t.audio.play_effect("fuse.mp3", true);
    const unsigned click = t.audio.play_effect("click.mp3", false);
    t.audio.stop_effect(fuse);
    t.audio.stop_effect(fuse);
    // The inner service gave 0 for both sounds, so the loop must already be forgotten after its
    // first stop; otherwise this call would write a second stop of fuse.mp3.
    t.audio.stop_effect(click);
    const unsigned again = t.audio.play_effect("fuse.mp3", true);
    t.audio.stop_all_effects();
    t.audio.stop_effect(again);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"sound effect fuse.mp3 loop", "sound effect click.mp3",
                                                 "sound stop effect fuse.mp3", "sound effect fuse.mp3 loop",
                                                 "sound stop effects"}));
    EXPECT_EQ(t.inner.stopped, std::vector<unsigned>{0});  // the loop's stop, with the handle it was given
}

TEST(Tracing, StoppingAnEffectPlayedOnceReachesTheInnerServiceByItsOwnHandle) {
    Traced t;
    t.audio.play_effect("wind.mp3", true);  // inner 100
    const unsigned bell = t.audio.play_effect("bell.mp3", false);  // inner 101
    t.audio.stop_effect(bell);
    t.audio.stop_effect(bell);
    EXPECT_EQ(t.inner.stopped, std::vector<unsigned>{101});
    EXPECT_EQ(t.lines.size(), 2u);  // nothing is written for a one-shot's stop
}

TEST(Tracing, ALineIsTheTimeAndTheEventOnOneLine) {
    // 1/60 is 0.01666..., rounded to four decimals; the carriage return is dropped and the newline
    // becomes a backslash and an n.
    EXPECT_EQ(engine::trace_line(1.0 / 60.0, "log two\r\nlines"), "0.0167 log two\\nlines");
    EXPECT_EQ(engine::trace_line(0, "scene HelloWorld"), "0.0000 scene HelloWorld");
}

}  // namespace
