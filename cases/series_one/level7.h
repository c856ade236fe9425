#pragma once
// Case 7: the phone call. The evidence is a phone number; instead of a scan
// the player calls the chosen suspect. The phone rings for two seconds and
// shows who answers: the culprit's call brings the arrest button, the other's
// a wrong number and the failed banner.

#include <memory>

#include "cases/series_one/case_level.h"

class level7 : public series_one::case_level {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level7> create();

    level7();

    void value_change();
    void right_check() override;
    void wrong_check() override;

    // What the case shows, with its own sprites and counters by their names.
    cases::case_view view() const override;

protected:
    engine::Sprite* call_button_two = nullptr;
    engine::Sprite* call_button_one = nullptr;
    engine::Sprite* culprit_call = nullptr;
    engine::Sprite* innocent_call = nullptr;
    engine::Sprite* wrong_number = nullptr;

    void build() override;
    void case_screen_tests() override;
    void evidence_test() override;
    void start_check(series_one::suspect chosen) override;
    void open_case_screen() override;
    void park_extras_on_arrest() override;
    void park_extras_on_solve() override;
    void park_extras_on_failure() override;

private:
    void call_tests();
    // The phone rings and `answering` shows who picks up; `ends` hangs up 2.0 s later.
    void ring(engine::Sprite* answering, void (level7::*ends)());
    // The suspects back in their slots after a call.
    void suspects_back();
};
