#pragma once
// The design of cases 12 and 17, the fingerprint search. Their case screen has
// no evidence board: the fingerprint found at the scene lies on the case board
// with a magnifier beside it. Touching the magnifier runs its search over the
// print, after which `suspact` brings out the suspects. A pick runs a short
// fingerprint scan; the culprit leads through `suspact2_scan` back to both
// suspects, the arrest button under the culprit. There is no hand_match.
//
// A case of this design hands over its content table; the rest is here.

#include "cases/series_two/case_level.h"

namespace series_two {

struct fingerprint_content {
    case_content base;
    const char* fingerprint_scan;  // the case's own fingerprint-scan picture
};

class fingerprint_case : public case_level {
public:
    explicit fingerprint_case(const fingerprint_content& content)
        : case_level(content.base), fingerprint_(content) {}

    // One-shot, 10 s after the magnifier was touched: the suspects come out.
    void suspact();
    // One-shot, 7 s after picking the culprit: both suspects again, the arrest button under the culprit.
    void suspact2_scan();
    void level_casefailed() override;
    float transparant_delay() const override { return 4.0f; }

    // What the case shows, with its own sprites and counters by their names.
    cases::case_view view() const override;

protected:
    int magnifier_used = 0;
    engine::Sprite* fingerprint_find = nullptr;
    engine::Sprite* magnifier = nullptr;

    void build_case_screen() override;
    const char* level_button_sound() const override { return "touch.mp3"; }
    const char* pick_sound() const override { return nullptr; }
    const char* failed_sound() const override { return nullptr; }
    const char* arrest_sound() const override { return "touch.mp3"; }
    engine::Point police_place() const override { return {230, 365}; }
    engine::Point jail_place() const override { return {772, 384}; }
    bool time_out_parks_hint_count() const override { return false; }
    engine::Point time_park() const override { return PARK_POINT; }
    void open_case_screen() override;
    // The touch on the magnifier: the fingerprint search.
    void board_test() override;
    void clear_for_scan(suspect who) override;
    void run_sweep(suspect who) override;
    void schedule_verdict(suspect who) override;

private:
    const fingerprint_content& fingerprint_;
};

}  // namespace series_two
