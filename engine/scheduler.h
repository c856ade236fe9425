#pragma once
// Timers on node methods, keyed by (target, method).
//
// - An interval timer first fires one interval after it is scheduled and keeps
//   the remainder of the elapsed time, so a 0.3 s clock stepped at 1/60 s does
//   not drift.
// - Interval 0 means every frame.
// - A frame of any length takes bounded time: an interval timer fires at most
//   `most_fires_a_frame` times in one frame (a clock that ticks on for days of
//   a frame does not tick through them all); the whole intervals beyond are
//   dropped and the remainder kept. Elapsed time is kept in double.
// - A one-shot timer fires once after its delay.
// - Asking again for a pending (target, method) only updates its interval; it
//   neither adds a second run nor restarts the wait.
// - Per frame: interval timers, then one-shots, then every-frame timers (so
//   these see the frame's actions and timers applied). A timer scheduled during
//   the pass first runs at the next frame. Unscheduling from inside the method
//   itself is safe.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Scheduler {
public:
    static constexpr int most_fires_a_frame = 1000;

    template <class T>
    void schedule(T* target, void (T::*method)(float), float interval) {
        add(target, key_of(method), [target, method](float dt) { (target->*method)(dt); }, Kind::repeat, interval);
    }
    template <class T>
    void schedule(T* target, void (T::*method)(), float interval) {
        add(target, key_of(method), [target, method](float) { (target->*method)(); }, Kind::repeat, interval);
    }
    template <class T>
    void schedule_once(T* target, void (T::*method)(), float delay) {
        add(target, key_of(method), [target, method](float) { (target->*method)(); }, Kind::once, delay);
    }
    template <class T>
    void schedule_once(T* target, void (T::*method)(float), float delay) {
        add(target, key_of(method), [target, method](float dt) { (target->*method)(dt); }, Kind::once, delay);
    }
    template <class T, class M>
    void unschedule(T* target, M method) {
        remove(target, key_of(method));
    }
    template <class T, class M>
    bool is_scheduled(T* target, M method) const {
        return find(target, key_of(method)) != nullptr;
    }
    void unschedule_all(const void* target);
    std::size_t count() const;

    // The frame has begun (actions step before timers): timers scheduled from
    // here on first see the next frame's time.
    void begin_frame() { updating_ = true; }
    void update(float dt);
    void clear();

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class M>
    static Key key_of(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member pointer too large");
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    enum class Kind { repeat, once };
    struct Timer {
        const void* target;
        Key key;
        std::function<void(float)> fn;
        Kind kind;
        float interval;  // or delay, for one-shots
        double elapsed = 0.0;
        bool removed = false;
        bool fresh = true;  // scheduled during the running pass
    };
    void add(const void* target, Key key, std::function<void(float)> fn, Kind kind, float interval);
    void remove(const void* target, const Key& key);
    Timer* find(const void* target, const Key& key) const;
    void run_pass(float dt, int phase);

    std::vector<std::unique_ptr<Timer>> timers_;  // stable while a timer runs
    bool updating_ = false;
};

}  // namespace engine
