// main() of every test binary. Besides running the tests it checks that each
// test leaves the engine as it found a fresh process: no live nodes, no
// running actions, no timers, no looping sound still sounding. At the end of
// the run the texture cache is emptied, since nothing may use it any more.
//
// A test that keeps something alive on purpose (a harness kept across a
// fixture, a scene left in the director) fails here: end its life in the test.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/director.h"
#include "engine/headless/recording_services.h"
#include "engine/node.h"
#include "engine/texture_cache.h"

namespace {

struct Counts {
    std::size_t nodes, actions, timers, loops;
    static Counts now() {
        engine::Director& d = engine::director();
        return {engine::Node::live_count(), d.action_manager().count(), d.scheduler().count(),
                engine::headless::RecordingAudio::loops_sounding()};
    }
};

void expect_nothing_left(const Counts& at_start, const char* when) {
    const Counts c = Counts::now();
    auto check = [&](std::size_t left, std::size_t before, const char* what) {
        if (left == 0) return;
        ADD_FAILURE() << left << " " << what << " left " << when
                      << (before ? " (" + std::to_string(before) + " already there when it began)" : std::string());
    };
    check(c.nodes, at_start.nodes, "live node(s)");
    check(c.actions, at_start.actions, "running action(s)");
    check(c.timers, at_start.timers, "scheduled timer(s)");
    check(c.loops, at_start.loops, "looping sound(s) never stopped");
}

class LiveCountCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { at_start_ = Counts::now(); }
    void OnTestEnd(const ::testing::TestInfo&) override { expect_nothing_left(at_start_, "after the test"); }

private:
    Counts at_start_{};
};

class EndOfRunCheck : public ::testing::Environment {
public:
    void SetUp() override { at_start_ = Counts::now(); }
    void TearDown() override {
        expect_nothing_left(at_start_, "at the end of the run");
        // With no node left nothing may need a picture: free them all now, so
        // that anything still holding one (a static, an exit handler) touches
        // freed memory and the address sanitizer names it.
        engine::texture_cache().clear();
    }

private:
    Counts at_start_{};
};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define KEEP_LIBRARIES_LOADED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEEP_LIBRARIES_LOADED 1
#endif
#endif
#ifdef KEEP_LIBRARIES_LOADED
// LeakSanitizer looks for leaks at exit, through the memory of every library
// still loaded. SDL unloads its X11 and GL libraries when its video shuts
// down, and what they hold then looks leaked, with no name to tell whose it
// is. In the sanitizer build nothing is unloaded, so such memory stays theirs.
extern "C" int dlclose(void*) { return 0; }
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // After the printer: end-of-test events run last to first, so the check
    // comes first and a test it fails is printed as failed.
    ::testing::UnitTest::GetInstance()->listeners().Append(new LiveCountCheck);
    ::testing::AddGlobalTestEnvironment(new EndOfRunCheck);
    return RUN_ALL_TESTS();
}
