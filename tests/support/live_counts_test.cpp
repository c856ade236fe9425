// Each test here leaves one kind of thing alive on purpose; CTest expects the
// live-count check to fail exactly that test and to say what was left.
// What is left is freed at exit, so only the check sees it.

#include <gtest/gtest.h>

#include <memory>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/headless/recording_services.h"
#include "engine/node.h"

namespace {

struct Ticker : engine::Node {
    void tick(float) {}
};

template <class T>
T& kept() {
    engine::director();  // made first, so it outlives what is kept
    static auto kept = std::make_unique<T>();
    return *kept;
}

}  // namespace

TEST(Leaks, ANode) { kept<engine::Node>(); }

TEST(Leaks, AnAction) {
    kept<engine::Node>().run_action(engine::actions::repeat_forever(engine::actions::delay(1.0f)));
}

TEST(Leaks, ATimer) {
    Ticker& t = kept<Ticker>();
    engine::director().scheduler().schedule(&t, &Ticker::tick, 1.0f);
}

TEST(Leaks, ALoopingSound) { kept<engine::headless::RecordingAudio>().play_effect("tick.wav", true); }
