#pragma once
// Case 3: the body to find first. An intro picture lies over the crime scene
// with a pulsing "Find The Body" prompt and the body's button; touching the
// button uncovers the scene, where four objects are searched (the fourth
// flashes an ID card). The suspects then come in at once with the evidence
// between them; the one touched pulses three times and gets a match or no
// match.

#include <memory>

#include "cases/series_one/case_level.h"
#include "engine/menu.h"

class level3 : public series_one::case_level {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level3> create();

    level3();

    // The buttons' call-backs: the body button opens the scene; the intro
    // picture's own does nothing.
    void open_method();
    void temp_bg_method() {}
    void right_check() override;
    void wrong_check() override;

    // What the case shows, with its own sprites and counters by their names.
    cases::case_view view() const override;

protected:
    engine::MenuItemImage* intro_picture = nullptr;
    engine::MenuItemImage* body_button = nullptr;
    engine::Label* body_prompt = nullptr;
    engine::Sprite* id_card = nullptr;

    void build() override;
    // The suspects answer as soon as they are in; there is no evidence to touch.
    int suspect_stage() const override { return 1; }
    void evidence_test() override {}
    void start_check(series_one::suspect chosen) override;
    void object_found(int k) override;
    void open_case_screen() override;
    void park_extras_on_arrest() override;
    void park_extras_on_solve() override;
    void park_extras_on_failure() override;
};
