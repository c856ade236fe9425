#pragma once
// What a running case shows and where it stands, as a player at the screen
// could tell it: its sprites by role, which stage of its course it is in, and
// what answers a touch now. Drivers (the bot, the monkey, the benchmarks) and
// tests read a case through this view, never through the case classes'
// fields, so the classes may change their insides freely.
//
// The view is a snapshot, taken by `case_scene::view()`: take a new one after
// the game has moved on. Its pointers are the scene's own nodes, read-only;
// they live as long as the scene does.

#include <string_view>

#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/sprite.h"

namespace cases {

// The most objects a case hides (series one; series two hides five).
inline constexpr int max_objects = 6;

// The two suspects of a case screen, in the order they stand.
enum class suspect { one, two };

// Which stage of its course a case is in.
enum class case_stage {
    search,       // objects to find (an episode of the case's own may come first or over it)
    case_screen,  // every object found: evidence, suspects, the check, the verdict, the arrest
    solved,       // the solved banner is on show
    failed,       // the failed banner is on show
};

// Whether a node's box meets the 1024 x 768 frame (a parked node does not).
bool in_frame(const engine::Node* node);

struct case_view {
    // ---------------------------------------------------------- which case
    int number = 0;                        // the case, 1 to the case count: the card that opens it
    int series = 0;                        // 1 (cases 1 to 7) or 2 (cases 8 on)
    const int* completion_flag = nullptr;  // the case's flag in progress
    suspect culprit = suspect::one;

    // ---------------------------------------------------------- what it shows
    // By the roles the design gives them; null where this case has no such
    // sprite (series one has no scan tool, series two no body or water).
    const engine::Sprite* background = nullptr;
    const engine::Sprite* bottom_panel = nullptr;
    const engine::Sprite* body = nullptr;
    const engine::Sprite* water = nullptr;
    const engine::Sprite* foreground = nullptr;  // what stands in front of the hidden objects
    const engine::Label* hint_caption = nullptr;
    const engine::Label* hint_count_label = nullptr;
    const engine::Label* time_caption = nullptr;
    const engine::Label* time_label = nullptr;
    const engine::ParticleSystem* found_effect = nullptr;  // the last find's burst
    const engine::ParticleSystem* hint_effect = nullptr;   // the last hint's sparkle
    const engine::Sprite* case_board = nullptr;
    const engine::Sprite* evidence = nullptr;
    const engine::Sprite* new_evidence = nullptr;
    const engine::Sprite* search_panel = nullptr;
    const engine::Sprite* right_panel = nullptr;
    const engine::Sprite* wrong_panel = nullptr;
    const engine::Sprite* fingerprint_scanner = nullptr;
    const engine::Sprite* scan_tool = nullptr;
    const engine::Sprite* suspect_one = nullptr;
    const engine::Sprite* suspect_two = nullptr;
    const engine::Sprite* match_stamp = nullptr;
    const engine::Sprite* not_match_stamp = nullptr;
    const engine::Sprite* arrest_button = nullptr;
    const engine::Sprite* police = nullptr;
    const engine::Sprite* jail = nullptr;
    const engine::Sprite* case_solved_banner = nullptr;
    const engine::Sprite* case_failed_banner = nullptr;
    const engine::Sprite* level_button = nullptr;

    // The hidden objects: object k (1 to object_count) at [k - 1]. The count
    // is the case's own, held within 0 to max_objects.
    int object_count = 0;
    const engine::Sprite* hidden_objects[max_objects] = {};
    const engine::Sprite* panel_icons[max_objects] = {};
    // 0 in the picture, 1 touched (flying home), 2 counted by the all-found check.
    int found_state[max_objects] = {};

    // ---------------------------------------------------------- where it stands
    case_stage phase = case_stage::search;
    // The skeletons' own counters under the design's names; 0 where the
    // series has none. Series one: `stage` (0 search, 1 evidence, 2 suspects,
    // 3 check, 4 match, 5 arrested) and `found_index` (the object in flight).
    int stage = 0;
    int found_index = 0;
    // Seconds on the clock (series one counts whole seconds, series two
    // displayed seconds; below 0 once it ran out).
    float remaining_time = 0;
    // Series two.
    float time_minutes = 0;
    float time_seconds = 0;
    int find_lock = 0;
    int suspects_shown = 0;
    int suspect_one_picked = 0;
    int suspect_two_picked = 0;
    int suspect_chosen = 0;
    bool timed_out = false;
    // The hints the player can spend here now (series one: the shared stock).
    int hints_left = 0;

    // ---------------------------------------------------------- what answers a touch
    // The hidden objects take a touch now (none is in flight, the search is on).
    bool objects_answer = false;
    bool all_found() const;
    // The first object still in the picture, the one a hint points at: 1 to
    // object_count; 0 when every object is found.
    int next_unfound() const;
    const engine::Sprite* suspect_sprite(suspect who) const { return who == suspect::one ? suspect_one : suspect_two; }
    const engine::Sprite* culprit_sprite() const { return suspect_sprite(culprit); }
    const engine::Sprite* innocent_sprite() const {
        return suspect_sprite(culprit == suspect::one ? suspect::two : suspect::one);
    }

    // ---------------------------------------------------------- the case's own
    // Sprites and counters a single case adds (the bomb's wires, case 3's
    // intro, a magnifier), by the case's own names; null or `otherwise` for a
    // name the case does not have.
    const engine::Node* own(std::string_view role) const;
    template <class T>
    const T* own_as(std::string_view role) const {
        return dynamic_cast<const T*>(own(role));
    }
    const engine::Sprite* own_sprite(std::string_view role) const;
    const engine::Label* own_label(std::string_view role) const;
    int count(std::string_view name, int otherwise = 0) const;

    // For the skeletons: the `stored` hidden objects, their icons and found
    // states a skeleton keeps, of which the case hides `count` (held within 0
    // to `stored`, and `stored` within max_objects).
    void show_objects(int count, int stored, engine::Sprite* const hidden[], engine::Sprite* const icons[],
                      const int found[]);
    // For the cases filling in their own (in `view()`).
    void add_own(const char* role, const engine::Node* node);
    void add_count(const char* name, int value);

private:
    static constexpr int max_own = 16;
    struct named_node {
        const char* role;
        const engine::Node* node;
    };
    struct named_count {
        const char* name;
        int value;
    };
    named_node own_[max_own] = {};
    int own_size_ = 0;
    named_count counts_[max_own] = {};
    int counts_size_ = 0;
};

}  // namespace cases
