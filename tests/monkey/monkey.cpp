#include "tests/monkey/monkey.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <deque>
#include <ostream>
#include <random>
#include <sstream>

#include "cases/case_scene.h"
#include "cases/catalogue.h"
#include "cases/progress.h"
#include "engine/director.h"
#include "engine/headless/harness.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "shell/native.h"
#include "shell/testing.h"
#include "tests/monkey/scenes.h"

#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>) && defined(DETECTIVE_SANITIZE)
#include <sanitizer/common_interface_defs.h>
#define MONKEY_SANITIZER_CALLBACK 1
#endif
#endif

namespace monkey {
namespace {

constexpr float frame_seconds = static_cast<float>(engine::headless::Harness::frame_seconds);
constexpr int ten_seconds = 600;  // frames
constexpr std::size_t remembered = 20;

// ------------------------------------------------------------ crash report
// A crash (or a sanitizer's report) prints the seed and the last events, so
// the run replays like a broken rule does.

struct CrashNote {
    std::uint64_t seed = 0;
    long long event = -1;
    const std::deque<std::string>* recent = nullptr;
};
CrashNote crash_note;

void write_err(const char* s) {
    std::size_t n = 0;
    while (s[n]) ++n;
    if (n == 0) return;
    const ssize_t written = ::write(2, s, n);  // nothing to do if stderr is gone
    (void)written;
}

void print_crash_note() {
    if (!crash_note.recent) return;
    char line[96];
    std::snprintf(line, sizeof line, "\nmonkey: seed %llu died at event %lld; the last events:\n",
                  static_cast<unsigned long long>(crash_note.seed), crash_note.event);
    write_err(line);
    for (const std::string& e : *crash_note.recent) {
        write_err("  ");
        write_err(e.c_str());
        write_err("\n");
    }
}

#ifndef MONKEY_SANITIZER_CALLBACK
void on_fatal_signal(int sig) {
    print_crash_note();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
#endif

void install_crash_note() {
#ifdef MONKEY_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(&print_crash_note);
#else
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, &on_fatal_signal);
#endif
}

// ------------------------------------------------------------ helpers

std::string node_name(const engine::Node& n) {
    if (auto* s = dynamic_cast<const engine::Sprite*>(&n)) return s->texture() ? s->texture()->name : "sprite";
    if (auto* l = dynamic_cast<const engine::Label*>(&n)) return "label \"" + l->text() + "\"";
    return "node";
}

std::string shape_of(const std::string& line) {
    std::string out;
    for (char ch : line) {
        const bool digit = ch >= '0' && ch <= '9';
        if (digit) {
            if (out.empty() || out.back() != '#') out += '#';
        } else if (!(ch == '.' && !out.empty() && out.back() == '#')) {
            out += ch;
        }
    }
    return out;
}

std::string point_text(engine::Point p) { return engine::format("%.1f,%.1f", p.x, p.y); }

// After every event the frame is drawn into a draw list, as for a screen, so
// the drawing code runs under the same random play (every frame would be too
// slow: case 1's waves are a 50 x 50 mesh). Returns what is wrong with it.
std::string draw_frame() {
    engine::director().build_draw_list();
    const engine::DrawList& list = engine::director().draw_list();
    const std::size_t n = list.vertices().size();
    for (const engine::DrawCommand& c : list.commands()) {
        if (!c.texture) return "a draw command without a texture";
        if ((c.index_count > 0 ? c.index_count : c.vertex_count) % 3 != 0) return "a draw command of broken triangles";
        if (std::size_t{c.first_vertex} + c.vertex_count > n) return "a draw command past its vertices";
        if (std::size_t{c.first_index} + c.index_count > list.indices().size()) return "a draw command past its indices";
        for (std::uint32_t i = 0; i < c.index_count; ++i)
            if (list.indices()[c.first_index + i] >= c.vertex_count) return "a mesh index past its vertices";
    }
    return {};
}

class Run {
public:
    explicit Run(const Options& o) : options_(o), random_(o.seed) {
        report_.seed = o.seed;
        crash_note = {o.seed, -1, &recent_};
    }
    ~Run() { crash_note = {}; }

    Report go();

private:
    // --- random choices, the same on every standard library ---
    std::uint64_t below(std::uint64_t n) { return n ? random_() % n : 0; }
    float between(float a, float b) {
        const double u = static_cast<double>(random_() >> 11) * (1.0 / 9007199254740992.0);
        return static_cast<float>(a + (b - a) * u);
    }
    bool coin() { return below(2) == 0; }

    // --- events ---
    void one_event();
    void new_process();
    void tap();
    void drag();
    void two_finger();
    void pause_resume();
    void context_loss();
    void clock();
    void frames(int n) {
        for (int i = 0; i < n; ++i) shell::step_frame(frame_seconds);
    }

    // A point to touch: anywhere in or around the frame, or inside a node on show.
    engine::Point pick_point(std::string& what);
    engine::Point inside(const engine::Node& node);

    void touch(void (*entry)(const int*, const float*, const float*, std::size_t), const std::vector<int>& ids,
               const std::vector<engine::Point>& at);

    // --- rules ---
    std::string check();
    void note(const char* kind, std::string what);
    void tidy_records();

    const SceneKind* running_kind() const {
        engine::Scene* s = engine::director().running_scene();
        return s ? kind_of(s->layer()) : nullptr;
    }

    Options options_;
    std::mt19937_64 random_;
    engine::headless::Harness h_;
    Report report_;
    std::deque<std::string> recent_;
    long long index_ = 0;

    // what the rules compare against
    unsigned long visit_ = 0;
    unsigned long checked_visit_ = ~0ul;
    std::vector<int> progress_;
    bool visit_failed_ = false;
    std::vector<int> flags_;  // flags_[k] is case k's flag as last seen; [0] unused
    int hint_ = 0;
    std::size_t urls_seen_ = 0;
    // Level selection heads for the open case completed least, then visited least.
    int goal_ = 1;
    std::map<int, long long> case_visits_;
    void choose_goal();
    int completions(int card) const;  // times its flag rose so far in the run
    // Of `cards`, one with the smallest key(card), ties drawn by lot; 0 for none.
    template <class Key>
    int least_by(const std::vector<int>& cards, Key key);
};

int Run::completions(int card) const {
    const auto done = report_.cases_completed.find(card);
    return done == report_.cases_completed.end() ? 0 : done->second;
}

template <class Key>
int Run::least_by(const std::vector<int>& cards, Key key) {
    std::vector<int> least;
    std::optional<decltype(key(0))> fewest;
    for (int k : cards) {
        const auto n = key(k);
        if (!fewest || n < *fewest) {
            fewest = n;
            least.clear();
        }
        if (n == *fewest) least.push_back(k);
    }
    return least.empty() ? 0 : least[below(least.size())];
}

void Run::choose_goal() {
    std::vector<int> open;
    for (int k : built_cases())
        if (card_opens_a_case(k)) open.push_back(k);
    // The open case completed least so far, then visited least: the hard
    // ones (the bomb, the deep cards) get the visits they need.
    if (const int k = least_by(open, [this](int c) { return std::pair{completions(c), case_visits_[c]}; })) goal_ = k;
}

void Run::note(const char* kind, std::string what) {
    report_.kinds[kind]++;
    recent_.push_back(std::move(what));
    if (recent_.size() > remembered) recent_.pop_front();
}

// A new process: two hints, the launch of a first surface. Cases that are not
// built yet count as solved, so the cards behind them open. The player of a
// process stands at a built case, every case before it solved: a chain of
// cases is too long for random play to get to its end from case 1 every time.
void Run::new_process() {
    progress::reset();
    // The built case completed least so far in the run (ties drawn by lot),
    // so the cases hard to finish by chance (the bomb, the deep cards) get their turns.
    const int start = std::max(1, least_by(built_cases(), [this](int c) { return completions(c); }));
    for (int card = 1; card <= progress::case_count(); ++card) {
        const cases::CaseEntry* e = cases::case_for_card(card);
        if ((e && !e->scene) || card < start) *progress::completion_flag(card) = 1;
    }
    h_.audio().clear();
    h_.urls().clear();
    h_.log().clear();
    urls_seen_ = 0;
    shell::testing::relaunch();
    engine::director().on_scene_start([this](engine::Scene&) { ++visit_; });
    ++visit_;  // the title the launch ran
    flags_.assign(static_cast<std::size_t>(progress::case_count()) + 1, 0);
    for (int k = 1; k <= progress::case_count(); ++k) flags_[k] = *progress::completion_flag(k);
    hint_ = hint;
}

Report Run::go() {
    install_crash_note();
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    const auto started = std::chrono::steady_clock::now();
    new_process();
    if (std::string broken = check(); !broken.empty()) {
        report_.finding = Finding{0, "at launch: " + broken, {}};
        return report_;
    }
    for (index_ = 0; index_ < options_.events; ++index_) {
        crash_note.event = index_;
        const double t0 = engine::director().game_time();
        one_event();
        if (options_.after_event) options_.after_event(index_);
        if (!engine::director().ended()) report_.game_seconds += std::max(0.0, engine::director().game_time() - t0);
        if (std::string broken = check(); !broken.empty()) {
            report_.finding = Finding{index_, broken, {recent_.begin(), recent_.end()}};
            ++index_;
            break;
        }
        tidy_records();
        if (options_.progress && (index_ + 1) % 1000000 == 0) {
            const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            *options_.progress << "monkey: " << index_ + 1 << " events, " << static_cast<long long>((index_ + 1) / secs)
                               << " per second" << std::endl;
        }
    }
    report_.events = index_;
    h_.audio().clear();  // the process ends with the run, and its sound with it
    return report_;
}

void Run::one_event() {
    if (shell::ended()) {  // the Back key on the title ended the app: start it again
        note("relaunch", "relaunch (the app had ended)");
        new_process();
        return;
    }
    const SceneKind* kind = running_kind();
    const Mix& m = options_.mix;
    int back = m.back;
    if (kind && kind->is_case) back = m.back_in_a_case;
    else if (kind && std::string_view(kind->name) == "level selection") back = m.back_on_selection;
    const int weights[] = {m.taps, m.drags, m.two_finger, back, m.pause_resume, m.context_loss, m.clock};
    int total = 0;
    for (int w : weights) total += std::max(w, 0);
    int r = static_cast<int>(below(static_cast<std::uint64_t>(std::max(total, 1))));
    int which = 0;
    for (; which < 6; ++which) {
        r -= std::max(weights[which], 0);
        if (r < 0) break;
    }
    switch (which) {
        case 0: tap(); break;
        case 1: drag(); break;
        case 2: two_finger(); break;
        case 3:
            note("back", "back");
            shell::key_back();
            break;
        case 4: pause_resume(); break;
        case 5: context_loss(); break;
        default: clock(); break;
    }
}

engine::Point Run::inside(const engine::Node& node) {
    engine::Rect b = frame_box(node);
    // The part of the box inside the frame: a touch there is one a finger can make.
    const float x0 = std::max(b.min_x(), 0.0f), x1 = std::min(b.max_x(), 1024.0f);
    const float y0 = std::max(b.min_y(), 0.0f), y1 = std::min(b.max_y(), 768.0f);
    if (x0 > x1 || y0 > y1) return b.centre();
    return {between(x0, x1), between(y0, y1)};
}

engine::Point Run::pick_point(std::string& what) {
    engine::Scene* scene = engine::director().running_scene();
    // A hurried scene (paging to the last cards, a search against a clock
    // that fails the case) has three taps in four aimed at its targets.
    const SceneKind* hurried = scene ? kind_of(scene->layer()) : nullptr;
    if (hurried && !hurried->hurried) hurried = nullptr;
    if (scene && (hurried ? below(8) != 0 : coin())) {
        const engine::Layer* layer = scene->layer();
        const SceneKind* kind = kind_of(layer);
        if (kind && (hurried ? below(7) < 6 : coin())) {
            std::vector<const engine::Node*> targets = kind->targets(*layer, goal_);
            std::erase_if(targets, [](const engine::Node* n) { return !on_show(n); });
            if (!targets.empty()) {
                const engine::Node* n = targets[below(targets.size())];
                what = " on " + node_name(*n) + " (aimed)";
                return inside(*n);
            }
        }
        std::vector<const engine::Node*> shown;
        auto walk = [&](auto&& self, const engine::Node& n) -> void {
            if (!n.visible()) return;
            if ((dynamic_cast<const engine::Sprite*>(&n) || dynamic_cast<const engine::Label*>(&n)) && on_show(&n))
                shown.push_back(&n);
            n.for_each_child([&](engine::Node& c) { self(self, c); });
        };
        walk(walk, *scene);
        if (!shown.empty()) {
            const engine::Node* n = shown[below(shown.size())];
            what = " on " + node_name(*n);
            return inside(*n);
        }
    }
    what.clear();
    return {between(-200, 1224), between(-200, 968)};
}

void Run::touch(void (*entry)(const int*, const float*, const float*, std::size_t), const std::vector<int>& ids,
                const std::vector<engine::Point>& at) {
    std::vector<float> xs, ys;
    for (engine::Point p : at) {
        const engine::Point v = engine::GLView::shared().design_to_view(p);
        xs.push_back(v.x);
        ys.push_back(v.y);
    }
    entry(ids.data(), xs.data(), ys.data(), ids.size());
}

void Run::tap() {
    std::string what;
    const engine::Point p = pick_point(what);
    // A finger rests on the glass for a few frames.
    const int hold = static_cast<int>(below(9));
    note("tap", "tap " + point_text(p) + what + ", held " + std::to_string(hold) + " frames");
    touch(&shell::touches_began, {0}, {p});
    frames(hold);
    touch(&shell::touches_ended, {0}, {p});
}

void Run::drag() {
    std::string what;
    const engine::Point from = pick_point(what);
    engine::Point to{between(-200, 1224), between(-200, 968)};
    std::string where;
    // Where the scene wants a drag to end (the bomb's cut zones), three times in four.
    if (const SceneKind* kind = running_kind(); kind && kind->drops) {
        std::vector<const engine::Node*> drops = kind->drops(*engine::director().running_scene()->layer());
        std::erase_if(drops, [](const engine::Node* n) { return !n || !frame_box(*n).intersects({{0, 0}, {1024, 768}}); });
        if (!drops.empty() && below(4) != 0) {
            const engine::Node* n = drops[below(drops.size())];
            to = inside(*n);
            where = " on " + node_name(*n) + " (aimed)";
        }
    }
    const int steps = 1 + static_cast<int>(below(60));  // up to a second
    note("drag", "drag " + point_text(from) + what + " to " + point_text(to) + where + " in " + std::to_string(steps) +
                     " frames");
    touch(&shell::touches_began, {0}, {from});
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touch(&shell::touches_moved, {0}, {{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
        frames(1);
    }
    touch(&shell::touches_ended, {0}, {to});
}

void Run::two_finger() {
    std::string what_a, what_b;
    const engine::Point a = pick_point(what_a), b = pick_point(what_b);
    const int moves = static_cast<int>(below(4));
    const int ending = static_cast<int>(below(3));  // together, one by one, cancelled
    static const char* const endings[] = {"lifted together", "lifted one by one", "cancelled"};
    note("two-finger", "two-finger " + point_text(a) + what_a + " and " + point_text(b) + what_b + ", " +
                           std::to_string(moves) + " moves, " + endings[ending]);
    touch(&shell::touches_began, {0, 1}, {a, b});
    engine::Point pa = a, pb = b;
    for (int i = 0; i < moves; ++i) {
        pa = {pa.x + between(-40, 40), pa.y + between(-40, 40)};
        pb = {pb.x + between(-40, 40), pb.y + between(-40, 40)};
        touch(&shell::touches_moved, {0, 1}, {pa, pb});
        frames(1);
    }
    switch (ending) {
        case 0: touch(&shell::touches_ended, {0, 1}, {pa, pb}); break;
        case 1:
            touch(&shell::touches_ended, {1}, {pb});
            frames(1);
            touch(&shell::touches_ended, {0}, {pa});
            break;
        default: touch(&shell::touches_cancelled, {0, 1}, {pa, pb}); break;
    }
}

void Run::pause_resume() {
    // While paused the host may still call for frames; they must do nothing.
    // The first frame after resume carries the wall time of the pause.
    static const float gaps[] = {frame_seconds, 5.0f, 600.0f};
    const int idle = static_cast<int>(below(4));
    const float gap = gaps[below(3)];
    note("pause/resume",
         "pause, " + std::to_string(idle) + " frames, resume, a first frame of " + engine::format("%.3f", gap) + " s");
    shell::pause();
    frames(idle);
    shell::resume();
    shell::step_frame(gap);
}

void Run::context_loss() {
    static const int sizes[][2] = {{1024, 768}, {1920, 1080}, {800, 480}};
    const auto& s = sizes[below(3)];
    note("context loss", "context loss, native init " + std::to_string(s[0]) + " x " + std::to_string(s[1]));
    shell::native_init(s[0], s[1]);
}

void Run::clock() {
    switch (below(3)) {
        case 0: note("clock", "clock none"); break;
        case 1:
            note("clock", "clock one frame");
            frames(1);
            break;
        default:
            note("clock", "clock 10 s");
            frames(ten_seconds);
            break;
    }
}

// ------------------------------------------------------------ rules

std::string Run::check() {
    engine::Director& d = engine::director();
    if (std::string wrong = draw_frame(); !wrong.empty()) return wrong;
    const SceneKind* kind = nullptr;
    std::string name;  // the running scene's
    if (!d.ended()) {
        engine::Scene* scene = d.running_scene();
        if (!scene) return "no scene is running";
        kind = kind_of(scene->layer());
        if (!kind) return "the running scene is none of the game's";
        name = scene_name(*kind, *scene->layer());

        if (visit_ != checked_visit_) {
            checked_visit_ = visit_;
            progress_ = kind->progress(*scene->layer());
            visit_failed_ = false;
            report_.scenes_entered.insert(name);
            if (kind->is_case) ++case_visits_[case_number(*kind, *scene->layer())];
            choose_goal();
        }
        if (std::string broken = kind->rules(*scene->layer()); !broken.empty()) return name + ": " + broken;

        const std::vector<int> now = kind->progress(*scene->layer());
        if (now.size() != progress_.size()) return name + ": its progress changed shape";
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] < progress_[i])
                return engine::format("%s: progress field %zu went back from %d to %d", name.c_str(), i, progress_[i],
                                      now[i]);
        }
        progress_ = now;
        if (kind->failed(*scene->layer())) visit_failed_ = true;

        // A loop belongs to the case that started it and to its visit: no
        // other scene (nor a later visit of the same case) hears it. A case
        // just made starts its loop in its set-up, a frame before it runs.
        auto loop_of = [](const engine::Scene* s) {
            const auto* c = s ? dynamic_cast<const cases::case_scene*>(s->layer()) : nullptr;
            return c ? c->loop_handle() : 0u;
        };
        for (const auto& [handle, sound] : h_.audio().loop_handles())
            if (handle != loop_of(scene) && handle != loop_of(d.pending_scene()))
                return "\"" + sound + "\" still loops on the " + name + ", which did not start it";
    }

    const auto& urls = h_.urls().calls();
    for (; urls_seen_ < urls.size(); ++urls_seen_) {
        if (urls[urls_seen_].what == "charstboost" && visit_failed_ && kind)
            return name + ": \"charstboost\" sent after the failed banner";
    }

    for (int k = 1; k <= progress::case_count(); ++k) {
        const int v = *progress::completion_flag(k);
        if (v != 0 && v != 1) return engine::format("level%d_complete is %d", k, v);
        if (v < flags_[k]) return engine::format("level%d_complete fell from 1 to 0", k);
        if (v > flags_[k]) {
            if (visit_failed_ && kind)
                return engine::format("%s: level%d_complete rose after the failed banner", name.c_str(), k);
            report_.cases_completed[k]++;
        }
        flags_[k] = v;
    }

    if (hint < 0 || hint > 2) return engine::format("hint is %d", hint);
    if (hint > hint_) return engine::format("hint rose from %d to %d", hint_, hint);
    hint_ = hint;
    return {};
}

// The recordings would grow without end over a long run: keep what the rules
// still need, fold the log into its distinct shapes.
void Run::tidy_records() {
    for (const auto& line : h_.log().lines())
        if (report_.log_shapes.size() < 200) report_.log_shapes.insert(shape_of(line.what));
    h_.log().clear();
    if (h_.urls().calls().size() > 4096) {
        h_.urls().clear();
        urls_seen_ = 0;
    }
    if (h_.audio().calls().size() > 4096 && h_.audio().looping().empty()) h_.audio().clear();
}

}  // namespace

Report run(const Options& options) {
    Run r(options);
    return r.go();
}

std::string describe(const Report& r) {
    std::ostringstream out;
    out << "seed " << r.seed << ": " << r.events << " events, " << static_cast<long long>(r.game_seconds)
        << " s of game time\n";
    out << "  scenes entered:";
    for (const auto& s : r.scenes_entered) out << " [" << s << "]";
    out << "\n  cases completed:";
    if (r.cases_completed.empty()) out << " none";
    for (const auto& [k, n] : r.cases_completed) out << " case " << k << " x" << n;
    out << "\n  events:";
    for (const auto& [k, n] : r.kinds) out << " " << k << " " << n;
    out << "\n";
    if (r.finding) {
        out << "BROKEN at event " << r.finding->event << " (seed " << r.seed << "): " << r.finding->rule << "\n";
        out << "  the last events, oldest first:\n";
        for (const auto& e : r.finding->last_events) out << "    " << e << "\n";
        out << "  replay: monkey --seed " << r.seed << " --events " << r.finding->event + 1 << "\n";
    }
    return out.str();
}

}  // namespace monkey
