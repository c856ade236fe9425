#pragma once
// The magnifier case of series one (cases 2 and 5): five hidden objects, one
// of which is new evidence and pops a notice up in the middle of the screen.
// On the case screen the player touches the magnifier, which sweeps over the
// evidence and brings the suspects in; picking one runs a six-second
// fingerprint scan that ends in the match (the arrest button follows a second
// later) or in the no-match and, a second later, the failed banner.

#include "cases/series_one/case_level.h"

namespace series_one {

// The longest magnifier path a case gives.
inline constexpr int max_magnifier_path = 12;

// A magnifier case's content: the case's pictures and places, and its own.
struct magnifier_content {
    case_content scene;
    int evidence_object;                            // the object whose find pops the notice (1 to 5)
    engine::Point magnifier_path[max_magnifier_path];  // the design points it moves to, 0.8 s each
    int magnifier_path_length;
    float pulse_step;                               // seconds of each of its four closing pulses
};

class magnifier_case : public case_level {
public:
    explicit magnifier_case(const magnifier_content& content) : case_level(content.scene), own_(content) {}

    // The end of the magnifier sweep: the suspects come in.
    void findavidance_method();
    // A second after the match: the suspects again, the arrest button under the culprit.
    void arrest_method();
    void right_check() override;
    void wrong_check() override;

    // Seconds from the magnifier touch to `findavidance_method`.
    float magnifier_sweep_seconds() const;

    // What the case shows, with its own sprites and counters by their names.
    cases::case_view view() const override;

protected:
    engine::Sprite* magnifier = nullptr;
    engine::Sprite* fingerprint_scanner = nullptr;
    engine::Sprite* scan_light = nullptr;

    void build() override;
    // Stage 1 answers the magnifier alone.
    void evidence_test() override;
    void start_check(suspect chosen) override;
    void object_found(int k) override;
    void open_case_screen() override;
    void park_extras_on_arrest() override;
    void park_extras_on_solve() override;
    void park_extras_on_failure() override;

private:
    void park_check_pictures();
    const magnifier_content& own_;
};

}  // namespace series_one
