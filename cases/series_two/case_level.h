#pragma once
// The case scene that cases 8 to 17 share: a crime-scene picture with five
// hidden objects (the fifth is the evidence), two hints of the case's own, a
// two-minute clock that takes a second off every 0.3 s and fails the case at
// zero, and the case screen: the evidence board brings out two suspects, the
// picked one is scanned, a stamp gives the verdict, and the culprit is
// arrested. The case counts as completed as soon as its five objects are found.
//
// A case class derives `case_level`, hands it its content table and overrides
// only the steps it does differently; everything else runs as written here.

#include <memory>
#include <optional>

#include "cases/case_scene.h"
#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/sprite.h"

namespace series_two {

// Where a sprite not in use waits (window points, not scaled): near, and far
// for a few end-of-case moves.
using cases::NEAR_PARK_POINT;
using cases::PARK_POINT;
using cases::suspect;

inline constexpr int object_count = 5;  // the fifth is the evidence
static_assert(object_count <= cases::max_objects);
inline constexpr int sweep_strokes = 5;

// Where the scan tool starts and the five places it moves to, 2.0 s each (design frame).
struct sweep_path {
    engine::Point start;
    engine::Point strokes[sweep_strokes];
};

// What a case shows and how its scan runs.
struct case_content {
    int picture_number;                 // the NN of its objects' pictures: "BG_NN_Objects_01.png" and the rest
    const char* background;
    const char* foreground = nullptr;   // what stands in front of its objects; null for none
    const char* evidence;               // the evidence board of the case screen
    const char* suspect_one;
    const char* suspect_two;
    engine::Point objects[object_count];
    const char* evidence_icon;          // null: "BG_NN_Panele_Object_Evidance_05.png"
    const char* evidence_object = nullptr;  // null: "BG_NN_Objects_05_Evidence.png"
    // Where the "new evidence" badge pops up; none: on the evidence object.
    std::optional<engine::Point> badge_place{};
    suspect culprit;
    const char* scan_tool;              // "Scan_Light.png" or "Megni.png"
    float scan_tool_width = 1.0f;       // times the horizontal layout scale
    bool fingerprint_scanner = false;   // the scanner picture behind the light (case 8)
    bool scan_tool_before_stamps = false;  // set-up order: the tool right after the board
    sweep_path sweep_one{};             // after picking suspect_one
    sweep_path sweep_two{};             // after picking suspect_two
    bool sweep_ends_in_pulse = false;   // the tool grows to 1.2 and back after its strokes
    float scan_delay = 10.0f;           // pick to verdict stamp
    float verdict_delay = 11.0f;        // pick to hand_match or level_casefailed
    bool board_leaves_with_suspects = false;  // the evidence board goes when the suspects come
    int case_number = 0;                // its card; its completion flag is set when the five objects are found
    // The case's own marks over the pictures it shares with other cases
    // (case_scene::add_marks); null for none.
    const char* board_notes = nullptr;     // its story, on the case board's notes
    const char* evidence_marks = nullptr;  // what its evidence (or found print) shows of its own
    const char* solved_marks = nullptr;    // its own line on the solved banner
};

class case_level : public cases::case_scene {
public:
    explicit case_level(const case_content& content) : content_(content) {}
    ~case_level() override;

    bool init() override;
    void touches_began(const engine::TouchSet& touches) override;
    void touches_ended(const engine::TouchSet& touches) override;
    // Touches moved and the Back key: the case scene's.

    // Timers and call-backs.
    void tick(float dt);
    // A second after a touch on an object: the found objects' icons dim in
    // the panel and the objects answer touches again. This is the step the
    // design calls `opacity`; it is named so as not to hide the node's own
    // opacity().
    virtual void opacity_step();
    virtual void transparant();
    virtual void hand_match();
    virtual void level_casesolved();
    virtual void level_casefailed();

    const case_content& content() const { return content_; }
    // How long after a touch ends the all-found check (transparant) runs.
    virtual float transparant_delay() const { return 2.0f; }
    // The clock ran out with an object still unfound: the failed banner is up
    // and nothing of the case answers any more.
    bool timed_out() const { return timed_out_; }
    // All five objects are found (the case screen may not be open yet).
    bool all_found() const;

    // What the case shows and where it stands (drivers and tests).
    cases::case_view view() const override;
    int case_number() const override { return content_.case_number; }

    static suspect other(suspect who) { return who == suspect::one ? suspect::two : suspect::one; }

protected:
    engine::Sprite* suspect_sprite(suspect who) const { return who == suspect::one ? suspect_one : suspect_two; }
    engine::Sprite* culprit_sprite() const { return suspect_sprite(content_.culprit); }
    engine::Sprite* innocent_sprite() const { return suspect_sprite(other(content_.culprit)); }

    // Object k (1 to 5) is at [k - 1] in found_state, hidden_objects and panel_icons.
    // touch_point, the layout, remaining_time and the sprites both series
    // show alike (background to level_button): the case scene's.
    float time_minutes = 0;
    float time_seconds = 0;
    int find_lock = 0;
    int suspects_shown = 0;
    int hints_left = 0;
    int suspect_one_picked = 0;
    int suspect_two_picked = 0;
    int suspect_chosen = 0;
    int found_state[object_count] = {};

    engine::Sprite* hidden_objects[object_count] = {};
    engine::Sprite* panel_icons[object_count] = {};
    engine::Sprite* fingerprint_scanner = nullptr;  // case 8 only
    engine::Sprite* scan_tool = nullptr;

    // --- the set-up, in the order it runs ---
    virtual void play_opening_sound();
    // The crime-scene picture (case 10 animates it).
    virtual void build_background();
    virtual void build_hud();
    virtual void start_clock();
    virtual void build_objects();
    // Everything from the case board to the level button.
    virtual void build_case_screen();

    // --- one touch began, its tests in their order ---
    virtual void route_touch();
    void object_tests();
    void hint_test();
    // The case screen's tests: evidence board, suspects, arrest.
    virtual void case_screen_tests();
    void level_button_test();

    // --- steps the cases shape ---
    virtual const char* find_sound() const { return "button_click.mp3"; }
    virtual const char* hint_sound() const { return "hintsound.mp3"; }
    virtual const char* level_button_sound() const { return "button_click.mp3"; }
    // Null: the pick, the arrest or the failed banner is silent.
    virtual const char* pick_sound() const { return "button_click.mp3"; }
    virtual const char* failed_sound() const { return "ohono.mp3"; }
    virtual const char* arrest_sound() const { return "button_click.mp3"; }
    // Where the arrest brings the police and the jail (over the culprit).
    virtual engine::Point police_place() const { return {772, 365}; }
    virtual engine::Point jail_place() const { return {250, 384}; }
    // What the time-out shows when it fails the case.
    virtual void show_time_out();
    // Whether the time-out takes the hint count away.
    virtual bool time_out_parks_hint_count() const { return true; }
    // transparant's moves once the five are found: the case screen up, the HUD away.
    virtual void open_case_screen();
    // The HUD and the bottom panel leave for the case screen: the clock goes
    // to `time_park()`; the HINT and TIME captions too unless they stay.
    void clear_hud();
    virtual engine::Point time_park() const { return NEAR_PARK_POINT; }
    virtual bool captions_stay() const { return false; }
    // The case screen's first test: the touch on the evidence board.
    virtual void board_test();
    // The outcome a pick leads to, `verdict_delay` later: hand_match for the
    // culprit, level_casefailed for the other.
    virtual void schedule_verdict(suspect who);
    // The banners and the level button, the last rows of the set-up.
    void build_endings();
    // The case board (`picture`) and the evidence, off the frame, each with the case's marks.
    void add_case_board(const char* picture);
    void add_evidence(const char* picture);
    virtual void lay_out_suspects();
    virtual void pick(suspect who);
    // Where the picked suspect waits during the scan, and the others go.
    virtual void clear_for_scan(suspect who);
    // The tool's strokes over the picked suspect.
    virtual void run_sweep(suspect who);
    virtual void arrest();
    // The object a hint points at: the first one still unfound; 0 for none.
    int hint_target() const;
    bool picked(suspect who) const { return (who == suspect::one ? suspect_one_picked : suspect_two_picked) == 1; }

    // A sprite not in use waits near the frame in this series.
    void park(engine::Node* node, engine::Point window = NEAR_PARK_POINT) { case_scene::park(node, window); }

    bool timed_out_ = false;

private:
    const case_content& content_;
};

}  // namespace series_two
