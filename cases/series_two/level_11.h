#pragma once
// Case 11, the magnifier scan: its case screen slides. The suspects come in
// from the sides, the picked one's ID card slides in beside it and the
// magnifier sweeps over the card (magnifire_scan); the verdict stamp and, for
// the culprit, the arrest button come in by themselves, and the police and the
// jail slide to the culprit. There is no hand_match.

#include <memory>

#include "cases/series_two/case_level.h"

class level_11 : public series_two::case_level {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level_11> create();

    level_11();

    // One-shot, 1.0 s after a pick: the magnifier's sweep over the ID card.
    void magnifire_scan();
    void level_casesolved() override;
    void level_casefailed() override;
    float transparant_delay() const override { return 4.0f; }

    // What the case shows, with its own sprites and counters by their names.
    cases::case_view view() const override;

protected:
    int scan_started = 0;  // the magnifier sweep has been started
    int arrested = 0;      // the arrest button has been touched
    engine::Sprite* suspect_one_card = nullptr;
    engine::Sprite* suspect_two_card = nullptr;

    void build_case_screen() override;
    void route_touch() override;
    void case_screen_tests() override;
    const char* find_sound() const override { return "Change_Sound.mp3"; }
    const char* hint_sound() const override { return "Change_Sound.mp3"; }
    const char* level_button_sound() const override { return "button_tap.mp3"; }
    const char* failed_sound() const override { return nullptr; }
    bool time_out_parks_hint_count() const override { return false; }
    // The clock goes far; the HINT and TIME captions stay under the case board.
    engine::Point time_park() const override { return series_two::PARK_POINT; }
    bool captions_stay() const override { return true; }
    void lay_out_suspects() override;
    void pick(series_two::suspect who) override;
    void arrest() override;
};
