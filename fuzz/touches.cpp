// The native entries' touch decoding: arrays of ids and view coordinates, as a
// host hands them over, turned into touch sets and played into the game from
// its title, with frames, Back keys and pauses in between.
//
// Input, one record after another; the first byte picks what happens:
//   0-3  touches began / moved / ended / cancelled: a count byte (0..7), then
//        per touch an id byte (small ids, so they meet again) and x, y as
//        16-bit values spread over the view and a margin around it
//   4    the same, but ids and coordinates as raw 32-bit values (NaN, inf,
//        huge, negative)
//   5    frames: a byte b; its low six bits n = 1 + b % 64, its top two bits
//        the frame time: 0, n frames of 1/60 s; 1, n frames of a 16-bit value
//        in 1/64 s (up to about 17 minutes); 2, one frame of a raw 32-bit
//        float (NaN, inf, negative, huge); 3, one frame of 10^(n - 25) s
//        (1e-24 s up to 1e39 s, which is infinite as a float)
//   6    the Back key
//   7    pause, then resume
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "cases/progress.h"
#include "engine/headless/harness.h"
#include "shell/native.h"
#include "shell/testing.h"

namespace {

struct Reader {
    const std::uint8_t* p;
    std::size_t left;
    bool more() const { return left > 0; }
    std::uint8_t byte() {
        if (!left) return 0;
        --left;
        return *p++;
    }
    template <class T>
    T raw() {
        T v{};
        unsigned char b[sizeof(T)] = {};
        for (auto& c : b) c = byte();
        std::memcpy(&v, b, sizeof(T));
        return v;
    }
};

constexpr float view_w = 1024, view_h = 768, margin = 100;

float spread(std::uint16_t v, float extent) { return -margin + (extent + 2 * margin) * (v / 65535.0f); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::headless::Harness harness;  // the recording services, for the whole run
    harness.audio().clear();
    harness.urls().clear();
    harness.log().clear();
    progress::reset();
    shell::testing::relaunch(static_cast<int>(view_w), static_cast<int>(view_h));

    Reader in{data, size};
    int frames_left = 60 * 60;  // a minute of game time at most per input
    std::vector<int> ids;
    std::vector<float> xs, ys;
    while (in.more()) {
        const std::uint8_t op = in.byte() % 8;
        if (op <= 4) {
            const std::size_t n = in.byte() % 8;
            ids.clear();
            xs.clear();
            ys.clear();
            for (std::size_t i = 0; i < n; ++i) {
                if (op == 4) {
                    ids.push_back(in.raw<std::int32_t>());
                    xs.push_back(in.raw<float>());
                    ys.push_back(in.raw<float>());
                } else {
                    ids.push_back(in.byte() % 4);
                    xs.push_back(spread(in.raw<std::uint16_t>(), view_w));
                    ys.push_back(spread(in.raw<std::uint16_t>(), view_h));
                }
            }
            const std::uint8_t phase = op == 4 ? in.byte() % 4 : op;
            auto entry = phase == 0   ? shell::touches_began
                         : phase == 1 ? shell::touches_moved
                         : phase == 2 ? shell::touches_ended
                                      : shell::touches_cancelled;
            entry(ids.data(), xs.data(), ys.data(), n);
        } else if (op == 5) {
            const std::uint8_t b = in.byte();
            int count = 1 + b % 64;
            float seconds = static_cast<float>(engine::headless::Harness::frame_seconds);
            switch (b >> 6) {
                case 1: seconds = in.raw<std::uint16_t>() / 64.0f; break;
                case 2: seconds = in.raw<float>(), count = 1; break;
                case 3: seconds = std::pow(10.0f, static_cast<float>(count - 25)), count = 1; break;
                default: break;
            }
            for (; count > 0 && frames_left > 0; --count, --frames_left) shell::step_frame(seconds);
        } else if (op == 6) {
            shell::key_back();
        } else {
            shell::pause();
            shell::resume();
        }
        if (shell::ended()) break;
    }
    return 0;
}
