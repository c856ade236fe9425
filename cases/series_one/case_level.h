#pragma once
// The case scene that cases 1 to 7 share: a crime-scene picture with hidden
// objects to find, the bottom panel with the hint stock and a three-minute
// countdown, and the case screen that opens when every object is home
// (evidence, two suspects, a scanner sweep, the verdict and the arrest).
//
// A case class derives `case_level`, hands it its content table and overrides
// only the steps it does differently; everything else runs as written here.

#include <memory>
#include <vector>

#include "cases/case_scene.h"

namespace series_one {

using cases::FAR_PARK_POINT;
using cases::GONE_POINT;
using cases::NEAR_PARK_POINT;
using cases::PARK_POINT;
using cases::suspect;

using cases::icon_row;
using cases::max_objects;

// The design x of the two suspect slots on the case screen.
inline constexpr float slot_one_x = 233;
inline constexpr float slot_two_x = 798;

// What a case shows: its pictures and where they stand (design frame).
struct case_content {
    const char* background;      // the crime-scene picture
    const char* foreground = nullptr;  // what stands in front of its objects; null for none
    const char* body;
    engine::Point body_at;
    const char* object_pattern;  // "...%d.png", object k
    const char* icon_pattern;    // "...%d.png", icon k
    int object_count;            // 1 to max_objects
    engine::Point objects[max_objects];
    const char* suspect_one;
    const char* suspect_two;
    const char* evidence;
    const char* police;
    engine::Point right_panel_at;
    engine::Point wrong_panel_at;
    suspect culprit;
    int case_number;             // its card; its completion flag is set when it is solved
    float icon_scale = 1.0f;     // the panel icons' scale, times the layout scale
    // The case's own marks over the pictures it shares with other cases
    // (case_scene::add_marks); null for none.
    const char* board_notes = nullptr;     // its story, on the case file's notes
    const char* evidence_marks = nullptr;  // what its evidence shows of its own
};

class case_level : public cases::case_scene {
public:
    explicit case_level(const case_content& content) : content_(content) {}
    ~case_level() override;

    bool init() override;
    void touches_began(const engine::TouchSet& touches) override;
    void touches_ended(const engine::TouchSet& touches) override;
    // The moved touch and the Back key are the case scene's, as in series two.

    // Timers and action call-backs. `tick` is the countdown; a case that
    // keeps time otherwise overrides it.
    virtual void tick(float dt);
    void object_change();
    void level_complete12();
    virtual void right_check();
    virtual void wrong_check();
    virtual void case_failed();
    virtual void case_solve();

    const case_content& content() const { return content_; }

    // What the case shows and where it stands (drivers and tests).
    cases::case_view view() const override;
    int case_number() const override { return content_.case_number; }

protected:
    // Object k (1 to 6) is at [k - 1] in found_state, hidden_objects and panel_icons.
    // touch_point, the layout, remaining_time and the sprites both series
    // show alike (background to level_button): the case scene's.
    int found_index = 0;
    int stage = 0;
    engine::Sprite* body = nullptr;
    engine::Sprite* water = nullptr;
    int found_state[max_objects] = {};
    engine::Sprite* hidden_objects[max_objects] = {};
    engine::Sprite* panel_icons[max_objects] = {};
    engine::Sprite* search_panel = nullptr;
    engine::Sprite* right_panel = nullptr;
    engine::Sprite* wrong_panel = nullptr;

    // --- the set-up, in the order it runs ---
    virtual void play_opening_sound();
    virtual float countdown_start() const { return 180.0f; }
    // Makes every sprite and label in draw order.
    virtual void build();
    // Right after the body, before the labels (case 1's water).
    virtual void add_scene_extras() {}
    virtual void start_countdown();

    // Pieces of build() a case that lays its scene out otherwise can reuse,
    // in the order build() runs them.
    void build_scene();         // background, bottom panel, body and extras
    void add_background();
    void add_bottom_panel();
    void add_body();
    void build_labels();        // the hint and time labels
    void build_objects();       // hidden objects, then their icons
    void build_hidden_objects();
    void build_panel_icons();   // at the icon row, with the content's icon scale
    void build_case_screen();   // everything from the case board to the level button
    // Pieces of the case screen a case that orders it otherwise can reuse.
    void add_case_board();               // the case file and its notes, off the frame
    void add_evidence(engine::Point design = {5130, 437});  // the evidence and its marks
    void add_suspects();                 // both waiting off the frame
    void add_stamps(int z = 0);          // match and not-match, off the frame
    void add_jail_and_arrest_button();   // both off the frame
    void add_endings();                  // the two banners and the level button, off the frame

    // --- the touch-began routing, in its order ---
    // The stage-gated tests of the case screen.
    virtual void case_screen_tests();
    // The stage in which the suspects answer a touch.
    virtual int suspect_stage() const { return 2; }
    virtual void evidence_test();
    virtual void suspect_tests();
    virtual void arrest_test();
    void object_tests();
    void hint_test();

    // --- steps the cases shape ---
    // Runs the check of the chosen suspect, ending in right_check or wrong_check.
    virtual void start_check(suspect chosen);
    // What an object's discovery adds after its flight and sparkle start.
    virtual void object_found(int /*k*/) {}
    // What the all-found check shows once every object is home.
    virtual void open_case_screen();
    // The object a hint points at: the first one not yet found; 0 for none.
    int hint_target() const;
    // The case's own sprites to park when the culprit is arrested, when the
    // solved banner shows and when the failed banner shows, after the
    // skeleton's own.
    virtual void park_extras_on_arrest() {}
    virtual void park_extras_on_solve() {}
    virtual void park_extras_on_failure() {}

    // --- helpers ---
    // Both suspects into their slots on the case screen.
    void show_suspects();
    // The new-evidence pop: the notice grows to the layout scale and a
    // little over, holds, and shrinks to nothing within 1.5 s.
    void pop(engine::Node* notice);
    int object_count() const;  // the content's, within 0 to max_objects
    void show_hint_count();
    engine::Sprite* suspect_sprite(suspect who) const { return who == suspect::one ? suspect_one : suspect_two; }
    engine::Sprite* innocent_sprite() const {
        return suspect_sprite(content_.culprit == suspect::one ? suspect::two : suspect::one);
    }

private:
    const case_content& content_;
    // Objects whose flight home runs, in the order they took off. Flights
    // last the same time, so they land in that order.
    std::vector<int> flights_;
};

}  // namespace series_one
